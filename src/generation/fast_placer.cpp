#include "generation/fast_placer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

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
// computing q, p and the square roots, below 1e-12 K^2 in F, are more than two
// orders of magnitude inside the Delta/2 left on either side. Trial points in between,
// which only occur where the ray passes within a hair of a circle's rim, are
// tested exactly. A circle with rho <= 0 never overlaps (a square root is not
// negative). A circle is left out of a direction's candidates only when the ray
// passes it further than sqrt(rho^2 + Delta) away: a ray at angle delta from
// the centre's direction passes it at |C| sin(delta), so only rays within
// asin(reach / |C|) can meet it. The cull takes min(pi x / 2, x / sqrt(1 - x^2))
// for asin(x), never smaller, padded by 1e-9 rad, far beyond the 1e-15 rad
// that atan2 and the sweep's angles can be off.
//
// The crossings need the direction only to within 1e-12 rad: the error that
// moves into F is below 1e-9 K, far inside Delta / 2 for K > 400. So they use a
// direction rotated by Step from the last exact one, taken afresh at each
// sweep's start and every 64 directions (each rotation and each accumulated
// angle is off by less than 1e-15 rad); the exact cos and sin, as the
// definition forms them, serve every exact test.
//
// Every other shortcut below (the remembered chains of circles, the spans of
// directions shown lost) only ever passes over trial points that lie inside
// such a crossing for certain.
//
// The sweep then keeps the first direction visited with the strictly smallest
// free distance, as the definition does. A march that reaches the best distance
// so far stops there: its free distance could not be strictly smaller.

namespace samplegen {

namespace {

constexpr double Unreached = std::numeric_limits<double>::infinity();
constexpr double MarginFactor = 1e-9;
constexpr double AnglePad = 1e-9;
constexpr int Reseed = 64;
constexpr int MaxAhead = 64;


}  // namespace

std::size_t TFastPlacer::MemoBin(double h) const {
  const double turn = h < 0.0 ? h + TwoPi : h;
  const auto bin = static_cast<std::size_t>(turn * BinScale_);
  return bin < Bins_ ? bin : Bins_ - 1;
}

void TFastPlacer::PrepareDistances(double Step) {
  if (Step == TableStep_ && !Distances_.empty()) return;
  // About one bin per direction: a bin then remembers the chain of the last
  // march at nearly its angle, from this call or the one before.
  Bins_ = static_cast<std::size_t>(std::clamp(std::nearbyint(TwoPi / Step), 8.0,
                                              static_cast<double>(MemoBins)));
  BinScale_ = static_cast<double>(Bins_) / TwoPi;
  ++Generation_;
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

inline std::size_t TFastPlacer::FirstDistanceNotBelow(double t, std::size_t from) const {
  const std::size_t last = Distances_.size() - 1;
  if (!(t < Distances_[last])) return last;
  // The table is k * Step to within k ulps, so the estimate is off by one at
  // most; t is positive here and below the last entry, so the estimate is too.
  std::size_t j = static_cast<std::size_t>(t * InverseStep_);
  if (j < from) j = from;
  if (j > last) j = last;
  while (Distances_[j] < t) ++j;
  while (j > from && Distances_[j - 1] >= t) --j;
  return j;
}

void TFastPlacer::ForgetFrom(std::size_t n) {
  Known_.resize(n);
  // The remembered chains name circles by their place in the list: those
  // of earlier generations no longer count.
  ++Generation_;
  ChainBin_ = MemoBins;
}

void TFastPlacer::PrepareCircles(const TCircleList& circles, double r, double startAngle) {
  // Keep what is known of the list's leading circles; recompute from the
  // first one that differs.
  std::size_t n = 0;
  for (const TCircle* c = circles.Head(); c != nullptr; c = c->Next, ++n) {
    if (n < Known_.size()) {
      const TKnownCircle& k = Known_[n];
      if (k.X == c->X && k.Y == c->Y && k.R == c->R) continue;
      ForgetFrom(n);
    }
    Known_.push_back({c->X, c->Y, c->R, std::sqrt(c->X * c->X + c->Y * c->Y),
                      std::atan2(c->Y, c->X)});
  }
  if (n < Known_.size()) ForgetFrom(n);

  for (auto* v : {&X_, &Y_, &Centre_, &Rho_, &RhoIn2_, &RhoOut2_, &Lo1_, &Hi1_, &Lo2_, &Hi2_}) v->clear();
  for (const TKnownCircle& c : Known_) {
    const double rho = c.R + r;
    X_.push_back(c.X);
    Y_.push_back(c.Y);
    Centre_.push_back(c.Centre);
    Rho_.push_back(rho);
    if (!(rho > 0.0)) {  // never overlaps: a square root is not negative
      RhoIn2_.push_back(-Unreached);
      RhoOut2_.push_back(-Unreached);
      Lo1_.push_back(Unreached);
      Hi1_.push_back(-Unreached);
      Lo2_.push_back(Unreached);
      Hi2_.push_back(-Unreached);
      continue;
    }
    const double k = c.Centre + rho + InitialBest + 1.0;
    const double delta = MarginFactor * k * k;
    RhoIn2_.push_back(rho * rho - delta);
    RhoOut2_.push_back(rho * rho + delta);
    const double reach = std::sqrt(rho * rho + delta) * (1.0 + 1e-9) + 1e-12;
    const double x = reach / c.Centre;
    if (!(x < 0.99)) {  // near enough to the origin to be met by any direction
      Lo1_.push_back(-Unreached);
      Hi1_.push_back(Unreached);
      Lo2_.push_back(Unreached);
      Hi2_.push_back(-Unreached);
      continue;
    }
    const double alpha =
        std::min(std::numbers::pi / 2 * x, x / std::sqrt(1.0 - x * x)) * (1.0 + 1e-9) + AnglePad;
    // The sweep's angles, unwrapped, run from the start angle over less than
    // 2 pi + 0.001, and the range is narrower than pi: the first copy of it
    // that ends at or after the start angle, and the next, cover every meeting.
    double lo = c.Theta - alpha;
    lo += TwoPi * std::ceil((startAngle - (lo + 2 * alpha)) / TwoPi);
    Lo1_.push_back(lo);
    Hi1_.push_back(lo + 2 * alpha);
    Lo2_.push_back(lo + TwoPi);
    Hi2_.push_back(lo + TwoPi + 2 * alpha);
  }
}

inline bool TFastPlacer::Cross(std::size_t i, double ux, double uy, double best,
                               TCrossing& x) const {
  const double along = ux * X_[i] + uy * Y_[i];
  const double across = ux * Y_[i] - uy * X_[i];
  const double across2 = across * across;
  const double out2 = RhoOut2_[i] - across2;
  if (!(out2 > 0.0)) return false;
  const double out = std::sqrt(out2);
  x.LoOut = along - out;
  x.HiOut = along + out;
  if (x.HiOut < 0.0 || x.LoOut >= best) return false;
  const double in2 = RhoIn2_[i] - across2;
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

// One direction: h as visited, phi the same angle unwrapped, (ux, uy) its
// approximate unit vector.
bool TFastPlacer::March(double h, double phi, double ux, double uy, double& best,
                        double& bestAngle) {
  // First follow the circles that carried the previous direction's march,
  // then those that carried the last march at about this angle (in this
  // call or an earlier one): neighbouring rays mostly pass through the same
  // circles. These jumps only skip what lies inside a circle for certain.
  std::size_t k = 0;
  NextChain_.clear();
  const std::size_t bin = MemoBin(h);
  std::vector<std::uint32_t>& memo = Memo_[bin];
  if (MemoGeneration_[bin] != Generation_) {
    memo.clear();
    MemoGeneration_[bin] = Generation_;
  }
  // The previous direction's chain is kept in its own bin, often this one.
  static const std::vector<std::uint32_t> None;
  using TChain = const std::vector<std::uint32_t>*;
  const TChain previous = ChainBin_ < MemoBins && ChainBin_ != bin ? &Memo_[ChainBin_] : &None;
  for (const TChain chain : {previous, TChain(&memo)}) {
    for (const std::uint32_t i : *chain) {
      const double d = Distances_[k];
      if (d >= best) break;
      const double across = ux * Y_[i] - uy * X_[i];
      const double in2 = RhoIn2_[i] - across * across;
      if (!(in2 > 0.0)) continue;
      const double along = ux * X_[i] + uy * Y_[i];
      const double in = std::sqrt(in2);
      if (d > along - in && d < along + in) {
        k = FirstDistanceNotBelow(along + in, k + 1);
        NextChain_.push_back(i);
      }
    }
  }
  if (Distances_[k] >= best) {
    memo.swap(NextChain_);
    ChainBin_ = bin;
    return true;
  }

  Crossings_.clear();
  TCrossing x{};
  for (std::size_t i = 0; i < X_.size(); ++i) {
    if (!((phi >= Lo1_[i] && phi <= Hi1_[i]) || (phi >= Lo2_[i] && phi <= Hi2_[i]))) continue;
    if (Cross(i, ux, uy, best, x)) Crossings_.push_back(x);
  }

  bool haveExact = false;
  double cosH = 0.0;
  double sinH = 0.0;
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
      NextChain_.push_back(static_cast<std::uint32_t>(via));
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
      const TPoint p = PointAlong(cosH, sinH, d);
      const double dx = X_[c.Circle] - p.X;
      const double dy = Y_[c.Circle] - p.Y;
      if (Rho_[c.Circle] > std::sqrt(dx * dx + dy * dy)) {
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
  memo.swap(NextChain_);
  ChainBin_ = bin;
  return false;
}

// Whether the chain that has just covered [0, best) along (ux, uy) still
// covers every trial distance below best, with its definite crossings, for
// every direction turned by up to span radians further. Turned by t, a
// centre's projection on the ray is q cos t + p sin t and its distance from
// the ray p cos t - q sin t, q and p being those at t = 0; with |1 - cos t| <=
// t^2 / 2 and |sin t| <= t they move by at most |p| span + |q| span^2 / 2 and
// |q| span + |p| span^2 / 2. So over the span each crossing starts no later
// than q + e_q - w_lo and ends no sooner than q - e_q + w_lo, w_lo being its
// half-width with the distance from the ray taken e_p larger: the trial
// distances between those bounds lie inside it for every direction of the
// span. The 1e-12 |C| added covers the rotated direction's error.
bool TFastPlacer::CoversAhead(double ux, double uy, double span, double best) const {
  const double half2 = span * span / 2;
  std::size_t k = 0;
  for (const std::uint32_t i : Memo_[ChainBin_]) {
    const double slack = 1e-12 * (Centre_[i] + 1.0);
    const double along = ux * X_[i] + uy * Y_[i];
    const double across = ux * Y_[i] - uy * X_[i];
    const double eAlong = (std::fabs(across) * span + std::fabs(along) * half2) * (1.0 + 1e-9) + slack;
    const double eAcross = (std::fabs(along) * span + std::fabs(across) * half2) * (1.0 + 1e-9) + slack;
    const double farthest = std::fabs(across) + eAcross;
    const double in2 = RhoIn2_[i] - farthest * farthest;
    if (!(in2 > 0.0)) return false;
    const double in = std::sqrt(in2);
    const double d = Distances_[k];
    if (!(along + eAlong - in < d)) return false;
    const double end = along - eAlong + in;
    if (end > d) k = FirstDistanceNotBelow(end, k + 1);
    if (Distances_[k] >= best) return true;
  }
  return false;
}

double TFastPlacer::FindPlace(const TCircleList& circles, double Step, double r,
                              double startAngle, double& bestAngle) {
  PrepareDistances(Step);
  PrepareCircles(circles, r, startAngle);
  const double cosStep = std::cos(Step);
  const double sinStep = std::sin(Step);
  ChainBin_ = MemoBins;

  // Showing whole spans of directions lost pays where the directions are close.
  const bool fine = Step <= 0.1;
  double best = InitialBest;
  // One sweep: the directions from..., below `below`, accumulated by repeated
  // addition as the definition does; phi is h unwrapped by `turn`.
  auto sweep = [&](double from, double below, double turn) {
    double ux = 0.0;
    double uy = 0.0;
    int sinceExact = 0;
    int skip = 0;      // directions ahead already shown to lose
    int span = 4;      // how far ahead to try to show that next
    for (double h = from; h < below; h = h + Step) {
      // Free distances are not negative: nothing beats a best of zero.
      if (best <= 0.0) return;
      if (sinceExact == 0) {
        ux = std::cos(h);
        uy = std::sin(h);
      } else {
        const double nx = ux * cosStep - uy * sinStep;
        uy = uy * cosStep + ux * sinStep;
        ux = nx;
      }
      sinceExact = (sinceExact + 1) % Reseed;
      if (skip > 0) {
        --skip;
        continue;
      }
      if (!March(h, h + turn, ux, uy, best, bestAngle) || !fine) continue;
      // The march was covered up to best all along: the same circles may
      // cover the directions that follow, which then lose without a march.
      // One try per march: the span grows while it holds and shrinks when not,
      // never below two directions, where a try would cost about what it saves.
      if (CoversAhead(ux, uy, span * Step * (1.0 + 1e-12), best)) {
        skip = span;
        span = std::min(2 * span, MaxAhead);
      } else {
        span = std::max(2, span / 2);
      }
    }
  };
  sweep(startAngle, TwoPi, 0.0);
  if (startAngle > 0) sweep(0.0, startAngle, TwoPi);
  return best;
}

}  // namespace samplegen
