#include "generation/placement/trial_distances.h"

#include <algorithm>

#include "generation/placer.h"

namespace samplegen {

bool TTrialDistances::Prepare(double Step) {
  if (Step == Step_ && !Distances_.empty()) return false;
  Step_ = Step;
  InverseStep_ = 1.0 / Step;
  Distances_.assign(1, 0.0);
  MaxGap_ = 0.0;
  Cover(InitialBest);
  return true;
}

void TTrialDistances::Cover(double limit) {
  double d = Distances_.back();
  while (d < limit) {
    const double next = d + Step_;
    // Exact: the two are within a factor of two of each other, or d is 0.
    MaxGap_ = std::max(MaxGap_, next - d);
    d = next;
    Distances_.push_back(d);
  }
}

}  // namespace samplegen
