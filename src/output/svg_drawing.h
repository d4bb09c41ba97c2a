// A sample as an SVG document: the picture's drawing as vectors, with every
// coordinate written exactly. Standard library only, so the batch command
// writes it without Qt.
#pragma once

#include <string>

#include "generation/circle_list.h"

namespace samplegen {

// The shortest text that reads back as the same double ("0.1", "-0",
// "1e+300"), with a point whatever the C library's locale.
std::string ShortestDouble(double value);

// What an SVG drawing shows, in model units with y upwards: the view box
// (its left and top edges and its size),
// the widths of a stroke and of a centre mark, an optional ground over the
// whole view (its fill and the colour of its one-stroke frame, "#rrggbb"),
// and circles drawn over it in order, as SampleSvg describes.
struct TSvgScene {
  double Left = -1, Top = 1, Width = 2, Height = 2;
  double Stroke = 0, Mark = 0;
  std::string Ground;  // empty: no ground
  std::string Frame;   // empty: no frame
  const TCircleList* Circles = nullptr;
};

// The scene as one self-contained SVG document. Every coordinate is written
// exactly (ShortestDouble).
std::string SvgDocument(const TSvgScene& scene);

// One self-contained SVG document: the view box in model units around every
// circle, y growing upwards as on the picture (a flip of the whole drawing,
// so the centres are written as they are), one <circle> per circle in
// placement order, red outline, white inside, each drawn over the earlier
// ones, and a black square mark on each centre, the first at the origin.
// A negative radius is drawn with its magnitude, as the picture draws it.
std::string SampleSvg(const TCircleList& circles);

}  // namespace samplegen
