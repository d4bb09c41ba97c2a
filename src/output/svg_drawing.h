// A sample as an SVG document: the picture's drawing as vectors, with every
// coordinate written exactly. Standard library only, so the batch command
// writes it without Qt. The circles are any range of things with X, Y and R
// (the window's list, the library's samples).
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

namespace samplegen {

// The shortest text that reads back as the same double ("0.1", "-0",
// "1e+300"), with a point whatever the C library's locale.
std::string ShortestDouble(double value);

// What an SVG drawing shows, in model units with y upwards: the view box
// (its left and top edges and its size),
// the widths of a stroke and of a centre mark, and an optional ground over
// the whole view (its fill and the colour of its one-stroke frame,
// "#rrggbb"), under the circles.
struct TSvgScene {
  double Left = -1, Top = 1, Width = 2, Height = 2;
  double Stroke = 0, Mark = 0;
  std::string Ground;  // empty: no ground
  std::string Frame;   // empty: no frame
};

// One circle as SampleSvg draws it, appended to `markup`: red outline,
// white inside, radius |r|, and a black square mark of side `mark` on its
// centre, drawn right after it as on the picture, so a later circle can
// cover it.
void AppendSvgCircle(std::string& markup, double x, double y, double r, double mark);

template <typename Circles>
std::string SvgCircles(const Circles& circles, double mark) {
  std::string markup;
  for (const auto& c : circles) AppendSvgCircle(markup, c.X, c.Y, c.R, mark);
  return markup;
}

// The scene, with the circles' markup over its ground, as one
// self-contained SVG document.
std::string SvgDocument(const TSvgScene& scene, const std::string& circles);

// The scene of SampleSvg for circles within the given box (model units); a
// box of no size still gets one.
TSvgScene SampleScene(double left, double bottom, double right, double top);

// One self-contained SVG document: the view box in model units around every
// circle, y growing upwards as on the picture (a flip of the whole drawing,
// so the centres are written as they are), the circles in placement order,
// each drawn over the earlier ones, the first at the origin. A negative
// radius is drawn with its magnitude, as the picture draws it.
template <typename Circles>
std::string SampleSvg(const Circles& circles) {
  double left = INFINITY, bottom = INFINITY, right = -INFINITY, top = -INFINITY;
  for (const auto& c : circles) {
    const double r = std::fabs(c.R);
    left = std::min(left, c.X - r);
    right = std::max(right, c.X + r);
    bottom = std::min(bottom, c.Y - r);
    top = std::max(top, c.Y + r);
  }
  // A sample without circles gets a unit box.
  if (left > right) {
    left = bottom = -1;
    right = top = 1;
  }
  const TSvgScene scene = SampleScene(left, bottom, right, top);
  return SvgDocument(scene, SvgCircles(circles, scene.Mark));
}

}  // namespace samplegen
