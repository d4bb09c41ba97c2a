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

}  // namespace

std::string ShortestDouble(double value) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

void AppendSvgCircle(std::string& out, double x, double y, double r, double mark) {
  out += "<circle cx=\"" + ShortestDouble(x) + "\" cy=\"" + ShortestDouble(y) + "\" r=\"" +
         ShortestDouble(std::fabs(r)) + "\"/>\n";
  out += "<rect x=\"" + ShortestDouble(x - mark / 2) + "\" y=\"" + ShortestDouble(y - mark / 2) +
         "\" width=\"" + ShortestDouble(mark) + "\" height=\"" + ShortestDouble(mark) +
         "\" stroke=\"#000000\"/>\n";
}

std::string SvgDocument(const TSvgScene& scene, const std::string& circles) {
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
  out += circles;
  out += "</g>\n</g>\n</svg>\n";
  return out;
}

TSvgScene SampleScene(double left, double bottom, double right, double top) {
  // Circles of radius 0 only: a box that still has a size.
  const double side = std::max({right - left, top - bottom, 1e-9});
  const double pad = side * ViewPad;
  TSvgScene scene;
  scene.Left = left - pad;
  scene.Top = top + pad;
  scene.Width = right - left + 2 * pad;
  scene.Height = top - bottom + 2 * pad;
  const double viewSide = std::max(scene.Width, scene.Height);
  scene.Stroke = viewSide * StrokeShare;
  scene.Mark = viewSide * MarkShare;
  return scene;
}

}  // namespace samplegen
