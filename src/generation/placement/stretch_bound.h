// How far past a covered march the sweep may turn and lose every direction
// on the way, in closed form: each circle of the march's chain is given one
// piece of the ray to hold, and the directions in which it holds that piece
// for certain form an interval about its own angle. The stretch is where the
// intervals of the whole chain overlap ahead of the march.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>

#include "generation/placement/known_circles.h"
#include "generation/placement/margins.h"
#include "generation/placement/trial_distances.h"

namespace samplegen {

// A stretch of directions shown lost: every direction turned from the
// march's by at least 0 and less than Turn, provided that in each of them
// every trial point below StartHeld is held without the chain (by the first
// circle or the certificate, as the march's start was).
struct TStretch {
  double Turn = 0.0;
  double StartHeld = 0.0;
};

namespace stretch {

// A turn as its sine and cosine, or Capped: MostTurn or more.
struct TTurn {
  double Sin = 0.0;
  double Cos = 1.0;
  bool Capped = true;
};

// Whether a circle, `along` and `across` the ray (ux, uy) at `len` from the
// origin with in2 its rho |rho| - Delta, holds every point of the ray from a
// to b (0 <= a <= b) for certain now; if so, `turn` gets how far the ray may
// turn on and still have them held.
//
// The point at distance e of the ray turned by t lies inside for certain when
// e^2 + len^2 - 2 e len cos(t - delta) < in2, delta the circle's own angle
// from the ray (cos delta = along / len, sin delta = across / len): when
// cos(t - delta) > kappa(e) = (e^2 + len^2 - in2) / (2 e len). The disc is
// convex, so the whole piece is held while both ends are: for |t - delta| <
// w = acos(kappa), kappa the larger of the two. That holds at t = 0 when
// cos delta > kappa, and then up to t = w + delta, whose sine and cosine
// follow from those of w and delta without a library call.
inline bool PieceTurn(double along, double across, double len, double in2, double a, double b,
                      TTurn& turn) {
  if (!(in2 > 0.0)) return false;
  double kappa = -std::numeric_limits<double>::infinity();
  for (const double e : {a, b}) {
    const double twice = 2.0 * e * len;
    const double rest = e * e + len * len - in2;
    // At the origin, or about a centre on it, the point does not move as
    // the ray turns.
    if (twice == 0.0) {
      if (!(rest < 0.0)) return false;
      continue;
    }
    kappa = std::max(kappa, rest / twice);
  }
  if (!(kappa < 1.0)) return false;
  turn = {};
  if (kappa <= -1.0) return true;  // held in every direction
  const double c = along / len;
  const double s = across / len;
  if (!(c > kappa)) return false;
  // Ahead of the ray (s > 0) with w above pi / 2: w + delta is too.
  if (s > 0.0 && kappa < 0.0) return true;
  // Otherwise w + delta lies in (0, pi], where the test below tells a turn
  // under MostTurn = pi / 4 from the rest.
  const double sinW = std::sqrt((1.0 - kappa) * (1.0 + kappa));
  const double sinT = sinW * c + kappa * s;
  const double cosT = kappa * c - sinW * s;
  if (!(cosT > sinT)) return true;
  turn = {sinT, cosT, false};
  return true;
}

}  // namespace stretch

// The most a stretch turns, pi / 4: below it the sine measures a turn well,
// and no interval wraps round.
inline constexpr double MostTurn = std::numbers::pi / 4.0;

// The stretch that the chain of a march covered up to `last` (the largest
// trial distance below the best) shows lost. The march along (ux, uy) began
// at `start`, every trial point below it held without the chain; the chain's
// circles carried it, in order, past `last`.
//
// Claim [5] of fast_placer.cpp. Consecutive holders of the march share a
// boundary inside both their crossings (the middle of their overlap), or,
// where the march jumped a gap that holds no trial distance, the trial
// distances either side of it; so the pieces between the boundaries, the
// first from the start's boundary and the last up to `last`, take in every
// trial distance up to `last`. A direction in which each piece is held, and
// the start's part held as at the march, is lost. PieceTurn gives each
// piece's interval; the least turn is taken StretchShort short for the
// rounding of the angles and of the direction (ux, uy).
template <typename TIn2>
TStretch StretchLost(const TKnownCircles& known, const TIn2& in2, const TTrialDistances& distances,
                     const std::uint32_t* chain, std::size_t length, double ux, double uy,
                     double start, double last) {
  const TStretch none;
  // Held up to `last` without the chain: lost as far as the start is held.
  if (start > last) return {MostTurn - StretchShort, std::nextafter(last, start)};
  TStretch stretch;
  stretch::TTurn least;  // the least turn of the pieces so far
  auto take = [&least](const stretch::TTurn& t) {
    if (!t.Capped && (least.Capped || t.Sin < least.Sin)) least = t;
  };
  // The previous holder: its piece starts at `lo`, its crossing ends at `exit`.
  double lo = 0.0, exit = start;
  double along = 0.0, across = 0.0, len = 0.0, inside2 = 0.0;
  for (std::size_t n = 0; n < length; ++n) {
    const std::uint32_t i = chain[n];
    const double a = ux * known.X(i) + uy * known.Y(i);
    const double p = ux * known.Y(i) - uy * known.X(i);
    const double in = in2[i];
    const double half2 = in - p * p;
    if (!(half2 > 0.0)) return none;
    const double half = std::sqrt(half2);
    const double entry = a - half;
    double hi = 0.0, next = 0.0;  // the boundary: the previous piece's end, this one's start
    if (entry < exit) {
      hi = next = (std::max(entry, lo) + exit) / 2.0;
    } else {
      const std::size_t k = distances.FirstNotBelow(exit, 0);
      if (k == 0 || !(distances.At(k) > entry && distances.At(k) < a + half)) return none;
      hi = distances.At(k - 1);
      next = distances.At(k);
    }
    if (n == 0) {
      // Below the boundary, or below the start when there is a gap.
      stretch.StartHeld = entry < exit ? hi : exit;
    } else if (hi >= lo) {
      stretch::TTurn t;
      if (!stretch::PieceTurn(along, across, len, inside2, lo, hi, t)) return none;
      take(t);
    }
    lo = next;
    exit = a + half;
    along = a;
    across = p;
    len = known.CentreDistance(i);
    inside2 = in;
    if (exit > last) {
      stretch::TTurn t;
      if (!stretch::PieceTurn(along, across, len, inside2, lo, std::max(lo, last), t)) return none;
      take(t);
      const double turn = least.Capped ? MostTurn : std::atan2(least.Sin, least.Cos);
      stretch.Turn = std::min(turn, MostTurn) - StretchShort;
      return stretch.Turn > 0.0 ? stretch : none;
    }
  }
  return none;
}

}  // namespace samplegen
