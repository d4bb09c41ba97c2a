#include "output/svg_drawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace samplegen {

namespace {

// The view box leaves this share of its larger side free around the circles.
constexpr double ViewPad = 0.02;
// Strokes and centre marks as a share of the view box's larger side: about a
// pixel and four pixels of the window's picture, whose height is 488 pixels.
constexpr double StrokeShare = 1.0 / 488;
constexpr double MarkShare = 4.0 / 488;

struct TBox {
  double Left, Bottom, Right, Top;
};

// The box around every circle; a list without circles gets a unit box.
TBox Extent(const TCircleList& circles) {
  if (circles.Head() == nullptr) return {-1, -1, 1, 1};
  TBox b{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const TCircle* c = circles.Head(); c != nullptr; c = c->Next) {
    const double r = std::fabs(c->R);
    b.Left = std::min(b.Left, c->X - r);
    b.Right = std::max(b.Right, c->X + r);
    b.Bottom = std::min(b.Bottom, c->Y - r);
    b.Top = std::max(b.Top, c->Y + r);
  }
  return b;
}

}  // namespace

std::string ShortestDouble(double value) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::string SvgDocument(const TSvgScene& scene) {
  // In the flipped drawing a model point (x, y) lands at (x, -y).
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" +
      ShortestDouble(scene.Left) + ' ' + ShortestDouble(-scene.Top) + ' ' +
      ShortestDouble(scene.Width) + ' ' + ShortestDouble(scene.Height) + "\">\n" +
      "<g transform=\"scale(1,-1)\">\n";
  if (!scene.Ground.empty()) {
    // The frame's stroke lies inside the view, as the picture's outermost
    // pixels do.
    const double inset = scene.Frame.empty() ? 0.0 : scene.Stroke / 2;
    out += "<rect x=\"" + ShortestDouble(scene.Left + inset) + "\" y=\"" +
           ShortestDouble(scene.Top - scene.Height + inset) + "\" width=\"" +
           ShortestDouble(scene.Width - 2 * inset) + "\" height=\"" +
           ShortestDouble(scene.Height - 2 * inset) + "\" fill=\"" + scene.Ground + "\"";
    if (!scene.Frame.empty()) {
      out +=
          " stroke=\"" + scene.Frame + "\" stroke-width=\"" + ShortestDouble(scene.Stroke) + "\"";
    }
    out += "/>\n";
  }
  out += "<g fill=\"#ffffff\" stroke=\"#ff0000\" stroke-width=\"" + ShortestDouble(scene.Stroke) +
         "\">\n";
  const double mark = scene.Mark;
  if (scene.Circles != nullptr) {
    for (const TCircle* c = scene.Circles->Head(); c != nullptr; c = c->Next) {
      out += "<circle cx=\"" + ShortestDouble(c->X) + "\" cy=\"" + ShortestDouble(c->Y) +
             "\" r=\"" + ShortestDouble(std::fabs(c->R)) + "\"/>\n";
      // The centre mark, drawn right after its circle as on the picture, so
      // a later circle can cover it.
      out += "<rect x=\"" + ShortestDouble(c->X - mark / 2) + "\" y=\"" +
             ShortestDouble(c->Y - mark / 2) + "\" width=\"" + ShortestDouble(mark) +
             "\" height=\"" + ShortestDouble(mark) + "\" stroke=\"#000000\"/>\n";
    }
  }
  out += "</g>\n</g>\n</svg>\n";
  return out;
}

std::string SampleSvg(const TCircleList& circles) {
  const TBox b = Extent(circles);
  // Circles of radius 0 only: a box that still has a size.
  const double side = std::max({b.Right - b.Left, b.Top - b.Bottom, 1e-9});
  const double pad = side * ViewPad;
  TSvgScene scene;
  scene.Left = b.Left - pad;
  scene.Top = b.Top + pad;
  scene.Width = b.Right - b.Left + 2 * pad;
  scene.Height = b.Top - b.Bottom + 2 * pad;
  const double viewSide = std::max(scene.Width, scene.Height);
  scene.Stroke = viewSide * StrokeShare;
  scene.Mark = viewSide * MarkShare;
  scene.Circles = &circles;
  return SvgDocument(scene);
}

}  // namespace samplegen
