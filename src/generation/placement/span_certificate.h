// Whole runs of directions shown lost without marching them: the circles
// that carried one march to its best distance may carry the next few
// directions' marches just as far.
#pragma once

#include <cstddef>
#include <cstdint>

#include "generation/placement/known_circles.h"
#include "generation/placement/margins.h"
#include "generation/placement/trial_distances.h"

namespace samplegen {

// The most that `directions` directions of the sweep turn.
inline double CertifiedTurn(int directions, double Step) {
  return directions * (Step * (1.0 + SpanWiden) + AdditionError);
}

// Whether the chain's circles, which carried the march along (ux, uy) over
// every trial distance below best, still cover every trial distance below
// best with their crossings for certain, for every direction turned by up
// to `span` radians further. in2[i] is circle i's rho |rho| - Delta; the
// trial points before the k-th are covered in every direction already.
bool SpanLost(const TKnownCircles& known, const double* in2, const TTrialDistances& distances,
              const std::uint32_t* chain, std::size_t length, double ux, double uy, double span,
              std::size_t k, double best);

}  // namespace samplegen
