/*
 * Draws a run into the picture and puts a copy of it on the clipboard. ClearPictureAndScale comes
 * first: it whitens the picture, leaves the brush white for the circles that follow and returns
 * the scale DrawCircle needs. Pen and brush colours persist in the picture, so PaintInterrupted's
 * red brush stays until the next clear.
 */
#include "output/picture_output.h"

#include <cmath>

namespace samplegen {

double ClearPictureAndScale(TPicture& picture, QSize size, int N, double M) {
  picture.Ensure(size);
  picture.SetBrushColor(clWhite);
  picture.SetPenColor(clWhite);
  picture.Rectangle(0, 0, size.width(), size.height());
  // With N = 10, M = 2 and a height of 488 this is 31.62 / 488, about 0.0648.
  const long double scale = std::sqrt(static_cast<long double>(N)) * 5 * M / size.height();
  return static_cast<double>(scale);
}

TPixelCircle PixelCircle(QSize size, double Scale, const TCircle& circle) {
  const long double halfW = static_cast<long double>(size.width()) / 2;
  const long double halfH = static_cast<long double>(size.height()) / 2;
  const long double s = Scale;
  auto round = [](long double v) { return static_cast<int>(std::nearbyint(v)); };
  // Pixel rows grow downwards, so Y is negated before the shift to the centre.
  return {round(circle.X / s + halfW), round(-circle.Y / s + halfH), round(circle.R / s)};
}

void DrawCircle(TPicture& picture, QSize size, double Scale, const TCircle& circle) {
  picture.Ensure(size);
  const TPixelCircle c = PixelCircle(size, Scale, circle);
  picture.SetPenColor(clRed);
  picture.Ellipse(c.Px - c.Pr, c.Py - c.Pr, c.Px + c.Pr, c.Py + c.Pr);
  picture.SetPenColor(clBlack);
  picture.Rectangle(c.Px - 2, c.Py - 2, c.Px + 2, c.Py + 2);
}

void PaintInterrupted(TPicture& picture, QSize size) {
  picture.Ensure(size);
  picture.SetBrushColor(clRed);
  picture.Rectangle(0, 0, size.width(), size.height());
}

void CopyPicture(TPicture& picture, QSize size, TClip& clip) {
  clip.Open();
  clip.Clear();
  picture.Ensure(size);
  clip.SetBlock({CF_BITMAP, QByteArray(), picture.Image().copy()});
  clip.Close();
}

}  // namespace samplegen
