// For each known circle, the squared distance from its centre below which a
// point overlaps it for certain: rho |rho| - Delta, rho = R + r, worked out
// where it is used rather than for every circle at every call, which would
// cost each placement the whole list.
#pragma once

#include <cmath>
#include <cstddef>

#include "generation/placement/known_circles.h"

namespace samplegen {

class TSureInside {
 public:
  TSureInside() = default;
  TSureInside(const TKnownCircles& known, double r, double delta)
      : Circles_(known.Data()), R_(r), Delta_(delta) {}

  // rho |rho| is rho^2 for rho > 0 and never above zero otherwise, so a
  // circle that never overlaps is never taken for one that does.
  double operator[](std::size_t i) const {
    const double rho = Circles_[i].R + R_;
    return rho * std::fabs(rho) - Delta_;
  }

 private:
  const TKnownCircles::TKnown* Circles_ = nullptr;  // valid for one call
  double R_ = 0.0;
  double Delta_ = 0.0;
};

}  // namespace samplegen
