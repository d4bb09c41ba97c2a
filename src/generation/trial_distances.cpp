#include "generation/trial_distances.h"

#include <algorithm>

#include "generation/placer.h"

namespace samplegen {

bool TTrialDistances::Prepare(double Step) {
  if (Step == Step_ && !Distances_.empty()) return false;
  Step_ = Step;
  InverseStep_ = 1.0 / Step;
  Distances_.clear();
  double d = 0.0;
  Distances_.push_back(d);
  MaxGap_ = 0.0;
  while (d < InitialBest) {
    const double next = d + Step;
    // Exact: the two are within a factor of two of each other, or d is 0.
    MaxGap_ = std::max(MaxGap_, next - d);
    d = next;
    Distances_.push_back(d);
  }
  return true;
}

}  // namespace samplegen
