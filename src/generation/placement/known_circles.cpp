/*
 * Mirrors a linked list of circles into an array with each centre's distance and the running
 * maxima. Under an unchanged stamp Sync resumes after the last known node. Otherwise it keeps the
 * leading run that still matches and reloads the rest.
 */
#include "generation/placement/known_circles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace samplegen {

std::size_t TKnownCircles::Sync(const TCircleList& list) {
  const std::size_t known = Circles_.size();
  if (list.Stamp() == Stamp_ && list.Count() >= known) {
    // Only appended to since: the new circles follow the last one known.
    for (const TCircle* c = Last_ == nullptr ? list.Head() : Last_->Next; c != nullptr;
         c = c->Next) {
      Remember(*c);
    }
    Last_ = list.Tail();
    return known;
  }
  Stamp_ = list.Stamp();
  Last_ = list.Tail();
  std::size_t n = 0;
  const TCircle* c = list.Head();
  // Compared bit for bit: the same bits give the same of everything derived.
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  for (; c != nullptr && n < known; c = c->Next, ++n) {
    const TKnown& k = Circles_[n];
    // Unlike ==, this tells 0.0 from -0.0 and lets a NaN match itself.
    if (((bits(k.X) ^ bits(c->X)) | (bits(k.Y) ^ bits(c->Y)) | (bits(k.R) ^ bits(c->R))) != 0) {
      break;
    }
  }
  const std::size_t kept = n;
  // Remember only appends, so stale entries go first: with 5 known and a difference at place 3,
  // entries 3 and 4 are dropped and 3 is returned.
  if (n < known) ForgetFrom(n);
  for (; c != nullptr; c = c->Next) Remember(*c);
  return kept;
}

void TKnownCircles::ForgetFrom(std::size_t n) {
  Circles_.resize(n);
  // Dropped entries may have held the maxima, so both are rebuilt.
  MaxCentre_ = 0.0;
  MaxR_ = -std::numeric_limits<double>::infinity();
  for (const TKnown& k : Circles_) {
    MaxCentre_ = std::max(MaxCentre_, k.Centre);
    MaxR_ = std::max(MaxR_, k.R);
  }
}

void TKnownCircles::Remember(const TCircle& c) {
  const double centre = std::sqrt(c.X * c.X + c.Y * c.Y);
  Circles_.push_back({c.X, c.Y, c.R, centre});
  MaxCentre_ = std::max(MaxCentre_, centre);
  MaxR_ = std::max(MaxR_, c.R);
}

}  // namespace samplegen
