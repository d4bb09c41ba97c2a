/*
 * Marches outward along a direction to its first free distance, and sweeps the directions for the
 * shortest such march.
 */
#include "support/reference_placer.h"

#include <cmath>

#include "generation/portable_math.h"

namespace samplegen::reference {

double FreeDistance(const TCircleList& circles, double Step, double angle, double r) {
  if (circles.Empty()) return 0.0;
  double d = 0.0;
  for (;;) {
    const double x = portable::Cos(angle) * d;
    const double y = portable::Sin(angle) * d;
    if (!Overlaps(circles, x, y, r)) return d;
    d = d + Step;
  }
}

double FindPlace(const TCircleList& circles, double Step, double r, double startAngle,
                 double& bestAngle, double limit) {
  double best = limit;
  auto visit = [&](double h) {
    const double l = FreeDistance(circles, Step, h, r);
    // Strict, so of equal distances the first visited wins, and bestAngle stays untouched when
    // none beats limit.
    if (l < best) {
      best = l;
      bestAngle = h;
    }
  };
  for (double h = startAngle; h < TwoPi; h = h + Step) visit(h);
  if (startAngle > 0) {
    // Restarts at 0, not at the overshoot past TwoPi: from 1 with Step 2 the angles are 1, 3, 5,
    // 0.
    for (double h = 0.0; h < startAngle; h = h + Step) visit(h);
  }
  return best;
}

}  // namespace samplegen::reference
