// The trial distances of a march: 0, Step, Step + Step, ... accumulated by
// repeated addition, as the straightforward march forms them, up to the
// first one at or above the largest start a sweep has had (InitialBest at
// least). One table serves every direction.
#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

namespace samplegen {

class TTrialDistances {
 public:
  // Makes the table for the step; false when it was made for it already.
  bool Prepare(double Step);
  // Extends the table to the first entry at or above `limit` (finite); the
  // entries already made stay, being the same sums.
  void Cover(double limit);

  // The step the table was made for.
  double Step() const { return Step_; }
  double At(std::size_t k) const {
    // A march stops below the last entry: reaching past it would be a
    // fault of the march, not a longer march.
    assert(k < Distances_.size());
    return Distances_[k];
  }
  std::size_t Last() const { return Distances_.size() - 1; }
  // The widest gap between neighbouring entries.
  double MaxGap() const { return MaxGap_; }

  // The first entry at or after `from` that is not below t; the last entry
  // (which is not below any start covered) when there is none.
  std::size_t FirstNotBelow(double t, std::size_t from) const {
    const std::size_t last = Last();
    if (!(t < Distances_[last])) return last;
    // The table is k * Step to within k ulps, so the estimate is off by one
    // at most; t is positive here and below the last entry, so the estimate is too.
    std::size_t j = static_cast<std::size_t>(t * InverseStep_);
    if (j < from) j = from;
    if (j > last) j = last;
    while (Distances_[j] < t) ++j;
    // Steps back only if the sums ran a whole Step ahead of k Step, which
    // takes some 10^8 entries (the drift grows as k^2 2^-53 steps); the
    // largest table here has under 10^7. It keeps the answer right beyond.
    while (j > from && Distances_[j - 1] >= t) --j;
    return j;
  }

 private:
  // Invariant: Distances_[0] = 0, Distances_[k + 1] = Distances_[k] + Step_
  // in double, the last entry the first at or above InitialBest and every
  // limit covered since Prepare; MaxGap_ the
  // largest difference of neighbours; InverseStep_ = 1 / Step_.
  double Step_ = 0.0;
  double InverseStep_ = 0.0;
  double MaxGap_ = 0.0;
  std::vector<double> Distances_;
};

}  // namespace samplegen
