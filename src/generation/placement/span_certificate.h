// Whole runs of directions shown lost without marching them: the circles
// that carried one march to its best distance may carry the next few
// directions' marches just as far.
#pragma once

#include <cmath>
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
// to `span` radians further. in2[i] is circle i's rho |rho| - Delta (a
// TSureInside); the trial points before the k-th are covered in every
// direction already.
//
// Claim [5] of fast_placer.cpp. Turned by t, a centre's projection on the
// ray is q cos t + p sin t and its distance from the ray p cos t - q sin t,
// q and p being those at t = 0; with
// |1 - cos t| <= t^2 / 2 and |sin t| <= t they move by at most
// |p| span + |q| span^2 / 2 and |q| span + |p| span^2 / 2 (e_q and e_p, each
// widened by SpanPad of itself for the rounding of these bounds). So over
// the span each crossing starts no later than q + e_q - w and ends no sooner
// than q - e_q + w, w being its half-width with the distance from the ray
// taken e_p larger: the trial distances between those bounds lie inside it
// for every direction of the span. DirectionError (|C| + 1) added to e_q and
// e_p covers the rotated direction's error.
template <typename TIn2>
bool SpanLost(const TKnownCircles& known, const TIn2& in2, const TTrialDistances& distances,
              const std::uint32_t* chain, std::size_t length, double ux, double uy, double span,
              std::size_t k, double best) {
  const double half2 = span * span / 2;
  if (distances.At(k) >= best) return true;
  for (std::size_t n = 0; n < length; ++n) {
    const std::uint32_t i = chain[n];
    const double slack = DirectionError * (known.CentreDistance(i) + 1.0);
    const double along = ux * known.X(i) + uy * known.Y(i);
    const double across = ux * known.Y(i) - uy * known.X(i);
    const double eAlong =
        (std::fabs(across) * span + std::fabs(along) * half2) * (1.0 + SpanPad) + slack;
    const double eAcross =
        (std::fabs(along) * span + std::fabs(across) * half2) * (1.0 + SpanPad) + slack;
    const double farthest = std::fabs(across) + eAcross;
    const double inside2 = in2[i] - farthest * farthest;
    if (!(inside2 > 0.0)) return false;
    const double inside = std::sqrt(inside2);
    const double d = distances.At(k);
    if (!(along + eAlong - inside < d)) return false;
    const double end = along - eAlong + inside;
    if (end > d) k = distances.FirstNotBelow(end, k + 1);
    if (distances.At(k) >= best) return true;
  }
  return false;
}

}  // namespace samplegen
