// The drawing half of a run's output, and the bitmap command's export.
#pragma once

#include <QSize>

#include "generation/circle_list.h"
#include "output/clip.h"
#include "output/picture.h"

namespace samplegen {

// Clears the picture to white (brush white, then pen white, rectangle over the
// whole picture) and returns Scale = sqrt(N) * 5 * M / H, model units per
// pixel, worked out in extended precision in that order.
double ClearPictureAndScale(TPicture& picture, QSize size, int N, double M);

// The centre's pixel and the radius in pixels, sums in extended precision,
// rounded to nearest, ties to even.
struct TPixelCircle {
  int Px, Py, Pr;
};
TPixelCircle PixelCircle(QSize size, double Scale, const TCircle& circle);

// A red outline filled with the brush, then the black four-by-four centre mark.
void DrawCircle(TPicture& picture, QSize size, double Scale, const TCircle& circle);

// An interrupted run: brush red, rectangle over the whole picture; the frame
// keeps the pen's colour.
void PaintInterrupted(TPicture& picture, QSize size);

// The bitmap command after its check: a copy of the picture onto the
// clipboard as CF_BITMAP, bringing the picture into being if need be.
void CopyPicture(TPicture& picture, QSize size, TClip& clip);

}  // namespace samplegen
