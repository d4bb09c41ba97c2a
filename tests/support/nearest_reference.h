// The continuous rule written as it reads: every candidate of every circle
// and every pair, each tested against every circle, the first in the rule's
// order kept. O(n^3) a circle; the yardstick of the engine's tests.
#pragma once

#include <vector>

#include "generation/nearest_placer.h"
#include "generation/placement/nearest/nearest_rule.h"

namespace samplegen::reference {

inline nearest::TSpot NearestSpot(const std::vector<nearest::TDisc>& discs, double r) {
  using namespace nearest;
  double extent = 0.0;
  for (const TDisc& d : discs) extent = std::max(extent, ExtentOf(d));
  const double tol = ToleranceFor(extent, r);
  auto free = [&](const TSpot& p) {
    for (const TDisc& d : discs) {
      if (Excludes(d, p.X, p.Y, r, tol)) return false;
    }
    return true;
  };
  TSpot best = SpotAt(0.0, 0.0);
  if (discs.empty() || free(best)) return best;
  bool found = false;
  auto consider = [&](const TSpot& p) {
    if ((!found || Before(p, best)) && free(p)) {
      best = p;
      found = true;
    }
  };
  for (std::size_t i = 0; i < discs.size(); ++i) {
    TSpot p;
    if (NearPoint(discs[i], r, p)) consider(p);
    for (std::size_t j = i + 1; j < discs.size(); ++j) {
      TSpot cross[2];
      const int n = Crossings(discs[i], discs[j], r, cross);
      for (int k = 0; k < n; ++k) consider(cross[k]);
    }
  }
  return best;
}

class TNearestReference final : public TNearestPlacer {
 public:
  TPoint Place(const TCircleList& circles, double r) override {
    std::vector<nearest::TDisc> discs;
    for (const TCircle& c : circles) discs.push_back({c.X, c.Y, c.R});
    const nearest::TSpot p = NearestSpot(discs, r);
    return {p.X, p.Y};
  }
};

}  // namespace samplegen::reference
