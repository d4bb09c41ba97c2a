// The list's circles as flat arrays, kept from one search to the next, so a
// list that only grew costs only its new circles. A list seen before under
// the same stamp has only grown; any other is checked against the arrays bit
// for bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "generation/circle_list.h"

namespace samplegen {

class TKnownCircles {
 public:
  // Brings the arrays in line with the list. Returns the number of leading
  // circles that were known already and are unchanged; everything known of
  // later places was forgotten.
  std::size_t Sync(const TCircleList& list);

  // A circle's numbers side by side, in one cache line: a march reads
  // circles at scattered places, and each read then costs one miss, not three.
  struct alignas(32) TKnown {
    double X, Y, R;
    double Centre;  // sqrt(X^2 + Y^2)
  };

  std::size_t Count() const { return Circles_.size(); }
  // Circle i is Data()[i], while the list does not change.
  const TKnown* Data() const { return Circles_.data(); }
  double X(std::size_t i) const { return Circles_[i].X; }
  double Y(std::size_t i) const { return Circles_[i].Y; }
  double R(std::size_t i) const { return Circles_[i].R; }
  // How far the centre lies from the origin.
  double CentreDistance(std::size_t i) const { return Circles_[i].Centre; }
  double MaxCentreDistance() const { return MaxCentre_; }
  double MaxR() const { return MaxR_; }

 private:
  void ForgetFrom(std::size_t n);
  void Remember(const TCircle& c);

  // Invariant: entry i is the list's circle i, bit for bit, for i < Count();
  // MaxCentre_ and MaxR_ are the largest Centre (0 when empty) and R (-inf
  // when empty).
  std::vector<TKnown> Circles_;
  // The stamp of the list last seen, and its circle Count() - 1 then (null
  // when none was known): valid while that list keeps the stamp.
  std::uint64_t Stamp_ = 0;
  const TCircle* Last_ = nullptr;
  double MaxCentre_ = 0.0;
  double MaxR_ = -std::numeric_limits<double>::infinity();
};

}  // namespace samplegen
