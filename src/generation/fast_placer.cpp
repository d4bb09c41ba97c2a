#include "generation/fast_placer.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Why the shortcuts give the straightforward answer, bit for bit
// ---------------------------------------------------------------
// The straightforward march tests the trial points p_k = (fl(c d_k), fl(s d_k))
// with c = cos h, s = sin h and d_k accumulated by repeated addition, against
// every circle: overlap when rho > fl(sqrt(fl(dx^2) + fl(dy^2))), rho = fl(R + r).
// Here the same d_k are taken from one table and the same c, s are used, so
// every exact test below reproduces that comparison exactly. The shortcuts only
// decide trial points whose answer cannot depend on rounding:
//
// Let F(d) be the exact squared distance from a centre C to the point d u,
// u = (c, s). All magnitudes involved are below K = |C| + |rho| + 401 (the march
// never tests a distance at or above the best one, which starts at 400). The
// rounded trial point, the rounded differences, squares, sum and square root,
// and |u| != 1 (by at most 2^-52) move the computed distance away from F(d)
// by far less than 2^-44 K^2 < 1e-13 K^2. So with Delta = 1e-9 K^2:
//   F(d) < rho^2 - Delta/2  =>  the exact test says "overlap",
//   F(d) > rho^2 + Delta/2  =>  the exact test says "clear".
// Along the ray F(d) = (d - q)^2 + p^2 up to the same order of error, with
// q = c X + s Y and p = c Y - s X (no cancellation in p^2). The crossing
// (q -+ sqrt(rho^2 - Delta - p^2)) is therefore "overlap for certain" and the
// outside of (q -+ sqrt(rho^2 + Delta - p^2)) "clear for certain": the errors of
// computing q, p and the square roots, below 1e-12 K^2 in F, are three orders of
// magnitude inside the Delta/2 left on either side. Trial points in between,
// which only occur where the ray passes within a hair of a circle's rim, are
// tested exactly. A circle with rho <= 0 never overlaps (a square root is not
// negative). A circle is left out of a direction's candidates only when the ray
// passes it further than sqrt(rho^2 + Delta) away, judged on angles padded by
// 1e-9 rad, far beyond the 1e-15 rad that atan2, asin and the sweep's angles
// can be off.
//
// The sweep then keeps the first direction visited with the strictly smallest
// free distance, as the definition does. A march that reaches the best distance
// so far stops there: its free distance could not be strictly smaller.

namespace samplegen {

namespace {

constexpr double Unreached = std::numeric_limits<double>::infinity();
constexpr double MarginFactor = 1e-9;
constexpr double AnglePad = 1e-9;
constexpr std::size_t BucketThreshold = 100;

}  // namespace

void TFastPlacer::PrepareDistances(double Step) {
  if (Step == TableStep_ && !Distances_.empty()) return;
  TableStep_ = Step;
  InverseStep_ = 1.0 / Step;
  Distances_.clear();
  double d = 0.0;
  Distances_.push_back(d);
  while (d < InitialBest) {
    d = d + Step;
    Distances_.push_back(d);
  }
}

std::size_t TFastPlacer::FirstDistanceNotBelow(double t, std::size_t from) const {
  const std::size_t last = Distances_.size() - 1;
  if (!(t < Distances_[last])) return last;
  // The table is k * Step to within k ulps, so the estimate is off by one at most.
  std::size_t j = std::max(from, static_cast<std::size_t>(std::max(0.0, t * InverseStep_)));
  j = std::min(j, last);
  while (Distances_[j] < t) ++j;
  while (j > from && Distances_[j - 1] >= t) --j;
  return j;
}

void TFastPlacer::PrepareDirections(double Step, double startAngle) {
  Directions_.clear();
  Unwrapped_.clear();
  for (double h = startAngle; h < TwoPi; h = h + Step) {
    Directions_.push_back(h);
    Unwrapped_.push_back(h);
  }
  FirstSweepSize_ = Directions_.size();
  if (startAngle > 0) {
    for (double h = 0.0; h < startAngle; h = h + Step) {
      Directions_.push_back(h);
      Unwrapped_.push_back(h + TwoPi);
    }
  }
}

void TFastPlacer::PrepareCircles(const TCircleList& circles, double r, bool bucketed) {
  Circles_.clear();
  Theta_.clear();
  Alpha_.clear();
  for (const TCircle* c = circles.Head(); c != nullptr; c = c->Next) {
    const double rho = c->R + r;
    if (!(rho > 0.0)) continue;
    const double centre = std::sqrt(c->X * c->X + c->Y * c->Y);
    const double k = centre + rho + InitialBest + 1.0;
    const double delta = MarginFactor * k * k;
    Circles_.push_back({c->X, c->Y, rho, rho * rho - delta, rho * rho + delta});
    const double reach = std::sqrt(rho * rho + delta) * (1.0 + 1e-9) + 1e-12;
    if (!bucketed) continue;
    Theta_.push_back(std::atan2(c->Y, c->X));
    // A negative half-width marks a circle near enough to the origin to be
    // met by every direction.
    Alpha_.push_back(reach < centre ? std::asin(reach / centre) + AnglePad : -1.0);
  }
}

void TFastPlacer::BucketCircles() {
  const std::size_t directions = Directions_.size();
  struct TRange {
    std::size_t Begin, End, Circle;
  };
  std::vector<TRange> ranges;
  ranges.reserve(Circles_.size() * 2);
  for (std::size_t i = 0; i < Circles_.size(); ++i) {
    if (Alpha_[i] < 0) {
      ranges.push_back({0, directions, i});
      continue;
    }
    // The sweep's angles, unwrapped, run over less than 2 pi + 0.001 and a
    // circle's angular width is below pi, so at most two of these shifts meet.
    for (int turn = -1; turn <= 2; ++turn) {
      const double lo = Theta_[i] - Alpha_[i] + turn * TwoPi;
      const double hi = Theta_[i] + Alpha_[i] + turn * TwoPi;
      const auto b = std::lower_bound(Unwrapped_.begin(), Unwrapped_.end(), lo);
      const auto e = std::upper_bound(b, Unwrapped_.end(), hi);
      if (b < e) {
        ranges.push_back({static_cast<std::size_t>(b - Unwrapped_.begin()),
                          static_cast<std::size_t>(e - Unwrapped_.begin()), i});
      }
    }
  }
  BucketStart_.assign(directions + 1, 0);
  for (const TRange& g : ranges) {
    for (std::size_t j = g.Begin; j < g.End; ++j) ++BucketStart_[j + 1];
  }
  for (std::size_t j = 0; j < directions; ++j) BucketStart_[j + 1] += BucketStart_[j];
  Bucket_.resize(BucketStart_[directions]);
  std::vector<std::size_t> fill(BucketStart_.begin(), BucketStart_.end() - 1);
  for (const TRange& g : ranges) {
    for (std::size_t j = g.Begin; j < g.End; ++j) Bucket_[fill[j]++] = g.Circle;
  }
}

bool TFastPlacer::OverlapsExactly(const TFlatCircle& c, double cosH, double sinH,
                                  double d) const {
  const TPoint p = PointAlong(cosH, sinH, d);
  const double dx = c.X - p.X;
  const double dy = c.Y - p.Y;
  return c.Rho > std::sqrt(dx * dx + dy * dy);
}

bool TFastPlacer::Cross(std::size_t i, double ux, double uy, double best, TCrossing& x) const {
  const TFlatCircle& c = Circles_[i];
  const double along = ux * c.X + uy * c.Y;
  const double across = ux * c.Y - uy * c.X;
  const double across2 = across * across;
  const double out2 = c.RhoOut2 - across2;
  if (!(out2 > 0.0)) return false;
  const double out = std::sqrt(out2);
  x.LoOut = along - out;
  x.HiOut = along + out;
  if (x.HiOut < 0.0 || x.LoOut >= best) return false;
  const double in2 = c.RhoIn2 - across2;
  x.LoIn = Unreached;
  x.HiIn = -Unreached;
  if (in2 > 0.0) {
    const double in = std::sqrt(in2);
    x.LoIn = along - in;
    x.HiIn = along + in;
  }
  x.Circle = i;
  return true;
}

double TFastPlacer::FindPlace(const TCircleList& circles, double Step, double r,
                              double startAngle, double& bestAngle) {
  PrepareDistances(Step);
  PrepareDirections(Step, startAngle);
  // Bucketing pays for its angles only when there are many directions to serve.
  const bool bucketed = Directions_.size() > BucketThreshold;
  PrepareCircles(circles, r, bucketed);
  if (bucketed) BucketCircles();

  const double cosStep = std::cos(Step);
  const double sinStep = std::sin(Step);
  double ux = 0.0;
  double uy = 0.0;
  Chain_.clear();

  double best = InitialBest;
  for (std::size_t j = 0; j < Directions_.size(); ++j) {
    // Free distances are not negative: nothing beats a best of zero.
    if (best <= 0.0) break;
    const double h = Directions_[j];
    // The crossings only need the direction to within 1e-12 rad (see above):
    // rotate the previous one by Step, starting afresh at each sweep's start
    // and every 64 directions. The exact cos and sin are taken only where a
    // trial point must be tested exactly.
    if (j % 64 == 0 || j == FirstSweepSize_) {
      ux = std::cos(h);
      uy = std::sin(h);
    } else {
      const double x = ux * cosStep - uy * sinStep;
      uy = uy * cosStep + ux * sinStep;
      ux = x;
    }
    bool haveExact = false;
    double cosH = 0.0;
    double sinH = 0.0;

    // First follow the circles that carried the previous direction's march:
    // neighbouring rays mostly pass through the same ones.
    std::size_t k = 0;
    NextChain_.clear();
    TCrossing x{};
    for (const std::size_t i : Chain_) {
      if (Distances_[k] >= best) break;
      if (!Cross(i, ux, uy, best, x)) continue;
      const double d = Distances_[k];
      if (d > x.LoIn && d < x.HiIn) {
        k = FirstDistanceNotBelow(x.HiIn, k + 1);
        NextChain_.push_back(i);
      }
    }
    if (Distances_[k] >= best) {
      Chain_.swap(NextChain_);
      continue;
    }

    Crossings_.clear();
    const std::size_t first = bucketed ? BucketStart_[j] : 0;
    const std::size_t end = bucketed ? BucketStart_[j + 1] : Circles_.size();
    for (std::size_t b = first; b < end; ++b) {
      if (Cross(bucketed ? Bucket_[b] : b, ux, uy, best, x)) Crossings_.push_back(x);
    }

    for (;;) {
      const double d = Distances_[k];
      if (d >= best) break;
      // Jump past every trial point that lies inside a crossing for certain.
      double jump = -Unreached;
      std::size_t via = 0;
      for (const TCrossing& c : Crossings_) {
        if (d > c.LoIn && d < c.HiIn && c.HiIn > jump) {
          jump = c.HiIn;
          via = c.Circle;
        }
      }
      if (jump > -Unreached) {
        k = FirstDistanceNotBelow(jump, k + 1);
        NextChain_.push_back(via);
        continue;
      }
      bool overlap = false;
      for (const TCrossing& c : Crossings_) {
        if (d < c.LoOut || d > c.HiOut) continue;
        if (!haveExact) {
          cosH = std::cos(h);
          sinH = std::sin(h);
          haveExact = true;
        }
        if (OverlapsExactly(Circles_[c.Circle], cosH, sinH, d)) {
          overlap = true;
          break;
        }
      }
      if (!overlap) {
        best = d;
        bestAngle = h;
        break;
      }
      ++k;
    }
    Chain_.swap(NextChain_);
  }
  return best;
}

}  // namespace samplegen
