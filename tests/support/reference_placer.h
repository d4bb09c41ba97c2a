// The straightforward placement, written in the order of its definition: no
// index, no cache, every march run to its free point. It is the yardstick the
// fast placer is tested and measured against, and never used by the tool.
#pragma once

#include "generation/placer.h"

namespace samplegen::reference {

// The first free distance along the angle: 0, Step, 2 Step, ... accumulated by
// repeated addition until the trial point no longer overlaps.
double FreeDistance(const TCircleList& circles, double Step, double angle, double r);

// The sweep from `limit`: InitialBest, as the window searches, or NoLimit.
double FindPlace(const TCircleList& circles, double Step, double r, double startAngle,
                 double& bestAngle, double limit = InitialBest);

class TReferencePlacer final : public TPlacer {
 public:
  using TPlacer::FindPlace;
  double FindPlace(const TCircleList& circles, double Step, double r, double startAngle,
                   double& bestAngle, double limit) override {
    return reference::FindPlace(circles, Step, r, startAngle, bestAngle, limit);
  }
};

}  // namespace samplegen::reference
