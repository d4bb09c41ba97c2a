// Whole runs of directions shown lost without marching them: the circles
// that carried one march to its best distance may carry the next few
// directions' marches just as far.
#pragma once

#include <cstddef>
#include <cstdint>

#include "generation/known_circles.h"
#include "generation/trial_distances.h"

namespace samplegen {

// The pads of the certificate (see the .cpp): its bounds on how far a
// centre's coordinates along and across the ray move are widened by SpanPad
// of themselves, and each crossing by DirectionError (|C| + 1) for the
// rotated direction's error.
inline constexpr double SpanPad = 1e-9;
inline constexpr double DirectionError = 1e-12;

// The sweep accumulates its directions by repeated addition, which can run
// ahead of a multiple of Step by some ulps; a span is widened by SpanWiden
// of itself to cover that (the error is some 1e-16 a step, the widening at
// least 1e-14 for the steps where spans are tried).
inline constexpr double SpanWiden = 1e-12;
static_assert(SpanWiden < SpanPad);

// The most that `directions` directions of the sweep turn.
inline double CertifiedTurn(int directions, double Step) {
  return directions * Step * (1.0 + SpanWiden);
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
