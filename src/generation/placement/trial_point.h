// One trial point of a march, tested against the candidates of its cell:
// held for certain by a circle, overlapped as only the exact test can tell,
// or free (claims [1] and [2] of fast_placer.cpp).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

#include "generation/circle_list.h"
#include "generation/placement/circle_grid.h"
#include "generation/placement/known_circles.h"
#include "generation/portable_math.h"

namespace samplegen {

// The exact direction of a march, cos h and sin h as the definition forms
// them, worked out the first time an exact test needs it.
class TExactDirection {
 public:
  explicit TExactDirection(double h) : H_(h) {}
  TPoint At(double d) {
    if (!Made_) {
      const portable::TSinCos u = portable::SinCos(H_);
      Cos_ = u.Cos;
      Sin_ = u.Sin;
      Made_ = true;
    }
    return PointAlong(Cos_, Sin_, d);
  }

 private:
  double H_;
  bool Made_ = false;
  double Cos_ = 0.0, Sin_ = 0.0;
};

struct TTrialPoint {
  enum TKind { Free, Overlapped, Held };
  TKind Kind = Free;
  std::uint32_t Via = 0;  // Held: the circle that holds the point
  double Exit = 0.0;      // Held: where that circle's crossing ends [1]
};

// Tests the trial point (px, py) = u d against the circles of `cell` (a
// grid cell's entries, TCircleGrid::Faint marking the faint ones). A circle
// holds it for certain when its squared distance is below in2[i] (rho |rho|
// - Delta); the first that does ends the test, and moves a place up in the
// cell unless it is faint, so the circles that hold most come first. A
// circle within `band` above that is tested exactly, as the definition tests
// it, until one overlaps; the rest are clear for certain. The faint circles
// come last, radius descending: from the first with R + r <= 0 on none can
// overlap.
// `in2` is a TSureInside, or for a test any array of those values.
template <typename TIn2>
[[gnu::always_inline]] inline TTrialPoint TestTrialPoint(const TKnownCircles& known,
                                                         const TIn2& in2, double r, double band,
                                                         double ux, double uy, double px, double py,
                                                         double d, std::span<std::uint32_t> cell,
                                                         TExactDirection& exact) {
  TTrialPoint result;
  for (std::size_t n = 0; n < cell.size(); ++n) {
    std::uint32_t i = cell[n];
    const bool faint = i >= TCircleGrid::Faint;
    if (faint) {
      i -= TCircleGrid::Faint;
      if (!(known.R(i) + r > 0.0)) break;
    }
    const double dx = known.X(i) - px;
    const double dy = known.Y(i) - py;
    const double d2 = dx * dx + dy * dy;
    const double inside = in2[i];
    if (d2 < inside) {
      const double across = ux * known.Y(i) - uy * known.X(i);
      result.Kind = TTrialPoint::Held;
      result.Via = i;
      result.Exit =
          ux * known.X(i) + uy * known.Y(i) + std::sqrt(std::max(0.0, inside - across * across));
      if (n > 0 && !faint) std::swap(cell[n], cell[n - 1]);
      return result;
    }
    if (result.Kind == TTrialPoint::Overlapped || d2 > inside + band) continue;
    const TPoint p = exact.At(d);
    const double ex = known.X(i) - p.X;
    const double ey = known.Y(i) - p.Y;
    if (known.R(i) + r > std::sqrt(ex * ex + ey * ey)) result.Kind = TTrialPoint::Overlapped;
  }
  return result;
}

}  // namespace samplegen
