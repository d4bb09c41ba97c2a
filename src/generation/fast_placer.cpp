#include "generation/fast_placer.h"

#include <algorithm>
#include <bit>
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
// u = (c, s). All magnitudes involved are below K >= |C| + rho + 401 (the march
// never tests a distance at or above the best one, which starts at 400); one K
// serves every circle with rho > 0 while a grid lasts, and the others need
// none (see below). The rounded trial point, the rounded differences,
// squares, sum and square root, and |u| != 1 (by at most 2^-52) move the
// computed distance away from F(d) by far less than 2^-44 K^2 < 1e-13 K^2. So
// with Delta = 1e-9 K^2:
//   F(d) < rho^2 - Delta/2  =>  the exact test says "overlap",
//   F(d) > rho^2 + Delta/2  =>  the exact test says "clear".
// Along the ray F(d) = (d - q)^2 + p^2 up to the same order of error, with
// q = c X + s Y and p = c Y - s X (no cancellation in p^2). The crossing
// (q -+ sqrt(rho^2 - Delta - p^2)) is therefore "overlap for certain" and the
// outside of (q -+ sqrt(rho^2 + Delta - p^2)) "clear for certain": the errors of
// computing q, p and the square roots, below 1e-12 K^2 in F, are more than
// two orders of magnitude inside the Delta/2 left on either side. Trial points
// in between, which only occur where the ray passes within a hair of a
// circle's rim, are tested exactly. The same margins decide a trial point from
// its distance to a centre, F < rho^2 - Delta or F > rho^2 + Delta. A circle
// with rho <= 0 never overlaps (a square root is not negative): it takes
// rho |rho| - Delta < 0 for rho^2 - Delta, so it is never "overlap for
// certain", and "clear" is true of it wherever it is said. A circle is left
// out of a trial point's candidates only when the point lies outside every
// grid cell that the circle's disk of radius sqrt(rho^2 + Delta) can reach
// (worked out for a radius at least r, padded for the rotated direction
// below), so it is clear of the point for certain.
//
// The crossings and trial points need the direction only to within 1e-12 rad:
// the error that moves into F is below 1e-9 K, far inside Delta / 2 for K > 400.
// So they use a direction rotated by Step from the last exact one, taken
// afresh at each sweep's start and every 64 directions (each rotation and each
// accumulated angle is off by less than 1e-15 rad); the exact cos and sin, as
// the definition forms them, serve every exact test.
//
// Every other shortcut below (the first circle at the origin, the remembered
// chains of circles and the circles that came next in them, the spans of
// directions shown lost) only ever passes over trial points that lie inside
// such a crossing for certain; which circle carries a jump, and whether a
// guess was any good, changes how fast the march goes, never where it stops.
//
// The sweep then keeps the first direction visited with the strictly smallest
// free distance, as the definition does. A march that reaches the best distance
// so far stops there: its free distance could not be strictly smaller.

namespace samplegen {

namespace {

constexpr double Unreached = std::numeric_limits<double>::infinity();
constexpr double MarginFactor = 1e-9;
constexpr int Reseed = 64;
constexpr int MaxAhead = 64;
constexpr std::uint32_t NoCircle = std::numeric_limits<std::uint32_t>::max();
// Lists shorter than this go to the grid at once: with few circles the
// successors are rarely on the ray (measured on fresh samples).
constexpr std::size_t SuccessorsFrom = 16;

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
  Bins_ = static_cast<std::size_t>(
      std::clamp(std::nearbyint(TwoPi / Step), 8.0, static_cast<double>(MemoBins)));
  BinScale_ = static_cast<double>(Bins_) / TwoPi;
  ++Generation_;
  TableStep_ = Step;
  InverseStep_ = 1.0 / Step;
  CosStep_ = std::cos(Step);
  SinStep_ = std::sin(Step);
  Distances_.clear();
  double d = 0.0;
  Distances_.push_back(d);
  MaxGap_ = 0.0;
  while (d < InitialBest) {
    const double next = d + Step;
    // Exact: the two are within a factor of two of each other, or d is 0.
    MaxGap_ = std::max(MaxGap_, next - d);
    d = next;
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
  KnownX_.resize(n);
  KnownY_.resize(n);
  KnownR_.resize(n);
  KnownCentre_.resize(n);
  Next_.resize(n);
  MaxCentre_ = 0.0;
  MaxR_ = -Unreached;
  for (std::size_t i = 0; i < n; ++i) {
    MaxCentre_ = std::max(MaxCentre_, KnownCentre_[i]);
    MaxR_ = std::max(MaxR_, KnownR_[i]);
  }
  // The remembered chains name circles by their place in the list: those
  // of earlier generations no longer count.
  ++Generation_;
  ChainBin_ = MemoBins;
  GridValid_ = false;
  LargestRadius_ = -Unreached;
}

void TFastPlacer::Remember(const TCircle& c) {
  const double centre = std::sqrt(c.X * c.X + c.Y * c.Y);
  KnownX_.push_back(c.X);
  KnownY_.push_back(c.Y);
  KnownR_.push_back(c.R);
  KnownCentre_.push_back(centre);
  Next_.push_back({NoCircle, NoCircle, NoCircle});
  MaxCentre_ = std::max(MaxCentre_, centre);
  MaxR_ = std::max(MaxR_, c.R);
}

void TFastPlacer::PrepareCircles(const TCircleList& circles, double r) {
  // Keep what is known of the list's leading circles; recompute from the
  // first one that differs.
  const std::size_t known = KnownX_.size();
  const double* const knownX = KnownX_.data();
  const double* const knownY = KnownY_.data();
  const double* const knownR = KnownR_.data();
  std::size_t n = 0;
  const TCircle* c = circles.Head();
  // Compared bit for bit: the same bits give the same of everything below.
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  for (; c != nullptr && n < known; c = c->Next, ++n) {
    if (((bits(knownX[n]) ^ bits(c->X)) | (bits(knownY[n]) ^ bits(c->Y)) |
         (bits(knownR[n]) ^ bits(c->R))) != 0) {
      break;
    }
  }
  if (n < known) ForgetFrom(n);
  for (; c != nullptr; c = c->Next, ++n) Remember(*c);

  // K of the margin argument for this call; circles with rho <= 0 need none.
  SyncGrid(r, MaxCentre_ + std::max(0.0, MaxR_ + r) + InitialBest + 1.0);
  Radius_ = r;
  In2_.resize(n);
  const double delta = Delta_;
  const double* __restrict const radii = KnownR_.data();
  double* __restrict const in2 = In2_.data();
  for (std::size_t i = 0; i < n; ++i) {
    // rho |rho| is rho^2 for rho > 0 and never above zero otherwise, so a
    // circle that never overlaps is never taken for one that does.
    const double rho = radii[i] + r;
    in2[i] = rho * std::fabs(rho) - delta;
  }
  // A first circle at the origin holds the start of every march, with the
  // same crossing whatever the direction: along and across are zero.
  StartsInFirst_ = n > 0 && KnownX_[0] == 0.0 && KnownY_[0] == 0.0 && In2_[0] > 0.0;
  StartExit_ = StartsInFirst_ ? std::sqrt(In2_[0]) : 0.0;
}

// A square grid over the circles, each filed in every cell that its disk of
// radius sqrt(rho^2 + Delta) can reach (padded for the rotated direction's
// error), so a trial point need only look at the circles of its cell. It is
// kept from call to call while the list only grows: reaches are worked out
// for a radius GridRadius_ at least the new circle's, which bounds them for
// every smaller one, and for a K at least the call's; a larger radius or K, a
// list that changed otherwise or a circle beyond the grid's edge has it built
// anew.
double TFastPlacer::GridReach(std::size_t i) const {
  const double rho = KnownR_[i] + GridRadius_;
  if (!(rho > 0.0)) return -1.0;
  return std::sqrt(rho * rho + Delta_) * (1.0 + 1e-9) + 1e-9 * Bound_;
}

bool TFastPlacer::FileInGrid(std::size_t i) {
  const double reach = GridReach(i);
  if (reach < 0.0) return true;
  const double x = KnownX_[i];
  const double y = KnownY_[i];
  const double end = GridOrigin_ + CellSize_ * static_cast<double>(GridSide_);
  if (!(x - reach >= GridOrigin_ && x + reach < end && y - reach >= GridOrigin_ &&
        y + reach < end)) {
    return false;
  }
  const std::size_t x0 = GridIndex(x - reach), x1 = GridIndex(x + reach);
  const std::size_t y0 = GridIndex(y - reach), y1 = GridIndex(y + reach);
  for (std::size_t row = y0; row <= y1; ++row) {
    for (std::size_t col = x0; col <= x1; ++col) {
      Cells_[row * GridSide_ + col].push_back(static_cast<std::uint32_t>(i));
    }
  }
  return true;
}

void TFastPlacer::RebuildGrid(double r, double bound) {
  LargestRadius_ = std::max(LargestRadius_, r);
  GridRadius_ = LargestRadius_ + 0.5 * std::max(1.0, std::fabs(LargestRadius_));
  // The margin is a hair beside a reach: the extent takes the reaches
  // without it, plus one.
  double extent = 1.0;
  double reaches = 0.0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < KnownX_.size(); ++i) {
    const double rho = KnownR_[i] + GridRadius_;
    if (!(rho > 0.0)) continue;
    extent = std::max(extent, std::max(std::fabs(KnownX_[i]), std::fabs(KnownY_[i])) + rho + 1.0);
    reaches += rho;
    ++count;
  }
  const double mean = count > 0 ? reaches / static_cast<double>(count) : 1.0;
  // Room to grow, cells about as wide as a reach, at most 48 to a side.
  const double half = 2.0 * extent + 4.0 * mean;
  GridSide_ = static_cast<std::size_t>(std::clamp(std::ceil(2.0 * half / mean), 1.0, 48.0));
  CellSize_ = 2.0 * half / static_cast<double>(GridSide_);
  GridScale_ = 1.0 / CellSize_;
  GridOrigin_ = -half;
  // Every circle filed lies in the grid, so while no circle with a larger
  // radius than GridRadius_ comes, K stays below this.
  Bound_ = std::max(bound, std::numbers::sqrt2 * half +
                               std::max(0.0, std::max(MaxR_, GridRadius_) + GridRadius_) +
                               InitialBest + 1.0);
  Delta_ = MarginFactor * Bound_ * Bound_;
  // Cells are never given back, so their lists keep what they have grown to.
  const std::size_t cells = GridSide_ * GridSide_;
  if (Cells_.size() < cells) Cells_.resize(cells);
  for (std::size_t cell = 0; cell < cells; ++cell) Cells_[cell].clear();
  for (std::size_t i = 0; i < KnownX_.size(); ++i) FileInGrid(i);
  Filed_ = KnownX_.size();
  GridValid_ = true;
}

void TFastPlacer::SyncGrid(double r, double bound) {
  if (!GridValid_ || r > GridRadius_ || bound > Bound_) {
    RebuildGrid(r, bound);
    return;
  }
  for (; Filed_ < KnownX_.size(); ++Filed_) {
    if (!FileInGrid(Filed_)) {
      RebuildGrid(r, bound);
      return;
    }
  }
}

// The cell column or row of a coordinate, clamped to the grid.
std::size_t TFastPlacer::GridIndex(double v) const {
  const double g = (v - GridOrigin_) * GridScale_;
  if (!(g > 0.0)) return 0;
  // Truncation is the floor here, and no call to floor() without SSE4.1.
  return std::min(static_cast<std::size_t>(g), GridSide_ - 1);
}

// One direction: h as visited, (ux, uy) its approximate unit vector.
bool TFastPlacer::March(double h, double ux, double uy, double& best, double& bestAngle) {
  const std::size_t bin = MemoBin(h);
  if (MemoGeneration_[bin] != Generation_) {
    MemoLength_[bin] = 0;
    MemoGeneration_[bin] = Generation_;
  }
  const std::size_t circles = KnownX_.size();
  std::uint32_t* const out = &MemoData_[Spare_ * MemoCap];
  std::size_t written = 0;
  std::uint32_t lastKept = NoCircle;
  auto keep = [&](std::uint32_t i) {
    if (written < MemoCap) out[written] = i;
    ++written;
    lastKept = i;
  };

  // Until a jump is in doubt the march keeps only the distance t that it
  // has been carried to: the trial point it stands on is the first at or above
  // t, so it lies in [t, t + MaxGap_]. Only where that does not decide a
  // crossing is the trial point itself looked up. A jump only skips what
  // lies inside a circle for certain.
  double t = 0.0;
  if (StartsInFirst_) {
    t = StartExit_;
    keep(0);
  }
  double lookedUpAt = -1.0;
  double standing = 0.0;
  auto jumps = [&](std::uint32_t i) __attribute__((always_inline)) {
    const double across = ux * KnownY_[i] - uy * KnownX_[i];
    const double in2 = In2_[i] - across * across;
    if (!(in2 > 0.0)) return false;
    const double along = ux * KnownX_[i] + uy * KnownY_[i];
    const double in = std::sqrt(in2);
    const double entry = along - in;
    const double exit = along + in;
    if (!(entry < t && t + MaxGap_ < exit)) {
      if (t != lookedUpAt) {
        standing = Distances_[FirstDistanceNotBelow(t, 0)];
        lookedUpAt = t;
      }
      if (!(standing > entry && standing < exit)) return false;
    }
    t = exit;
    keep(i);
    return true;
  };

  // First the circles that carried the last march at about this angle (in
  // this call or an earlier one): neighbouring rays mostly pass through the
  // same circles.
  {
    const std::uint32_t* const chain = Chain(bin);
    const std::size_t length = MemoLength_[bin];
    // A chain that starts with the first circle has it done already.
    std::size_t n = StartsInFirst_ && length > 0 && chain[0] == 0 ? 1 : 0;
    for (; n < length && t < best; ++n) jumps(chain[n]);
  }

  // Whether the march took a circle from elsewhere than the chains: only
  // then can a chain of it tell a circle something new about what follows.
  bool novel = false;
  // Then the circles that came after the last one in the latest chains
  // that held it: an outward neighbour, often on this ray too.
  auto followSuccessors = [&]() __attribute__((always_inline)) {
    while (t < best && lastKept != NoCircle) {
      const std::array<std::uint32_t, 3> next = Next_[lastKept];
      if (!((next[0] < circles && jumps(next[0])) || (next[1] < circles && jumps(next[1])) ||
            (next[2] < circles && jumps(next[2])))) {
        break;
      }
      novel = true;
    }
  };
  if (FollowSuccessors_) followSuccessors();

  // The trial point at or above t is at or above best too.
  std::size_t k = t >= best ? 0 : FirstDistanceNotBelow(t, 0);
  const bool covered = t >= best || Distances_[k] >= best;
  if (!covered) {
    // Where those run out, the grid gives the circles that can hold the
    // trial point.
    const double gridEnd = GridOrigin_ + CellSize_ * static_cast<double>(GridSide_);
    bool haveExact = false;
    double cosH = 0.0;
    double sinH = 0.0;
    for (;;) {
      const double d = Distances_[k];
      if (d >= best) break;
      const double px = ux * d;
      const double py = uy * d;
      // Outside the grid no circle can reach: the trial point is free.
      std::uint32_t* cell = nullptr;
      std::size_t cellSize = 0;
      if (px >= GridOrigin_ && px < gridEnd && py >= GridOrigin_ && py < gridEnd) {
        std::vector<std::uint32_t>& c = Cells_[GridIndex(py) * GridSide_ + GridIndex(px)];
        cell = c.data();
        cellSize = c.size();
      }
      // Jump past every trial point inside a circle that holds this one for
      // certain: any such circle will do, and the one that did moves a place
      // up in its cell, so that the circles that hold most come first. A
      // circle whose rim passes within the margin of the trial point is
      // tested exactly on the way.
      double jump = -Unreached;
      std::uint32_t via = 0;
      bool overlap = false;
      const double band = 2.0 * Delta_;
      for (std::size_t n = 0; n < cellSize; ++n) {
        const std::uint32_t i = cell[n];
        const double dx = KnownX_[i] - px;
        const double dy = KnownY_[i] - py;
        const double d2 = dx * dx + dy * dy;
        if (d2 < In2_[i]) {
          const double across = ux * KnownY_[i] - uy * KnownX_[i];
          jump = ux * KnownX_[i] + uy * KnownY_[i] +
                 std::sqrt(std::max(0.0, In2_[i] - across * across));
          via = i;
          if (n > 0) std::swap(cell[n], cell[n - 1]);
          break;
        }
        if (overlap || d2 > In2_[i] + band) continue;
        if (!haveExact) {
          cosH = std::cos(h);
          sinH = std::sin(h);
          haveExact = true;
        }
        const TPoint p = PointAlong(cosH, sinH, d);
        const double ex = KnownX_[i] - p.X;
        const double ey = KnownY_[i] - p.Y;
        overlap = KnownR_[i] + Radius_ > std::sqrt(ex * ex + ey * ey);
      }
      if (jump > -Unreached) {
        // On from the exit or the next trial point, whichever is further
        // (k is below the table's last entry, which is not below best).
        keep(via);
        novel = true;
        t = std::max(jump, Distances_[k + 1]);
        if (FollowSuccessors_) followSuccessors();
        if (t >= best) break;
        k = FirstDistanceNotBelow(t, k + 1);
        continue;
      }
      if (!overlap) {
        best = d;
        bestAngle = h;
        break;
      }
      ++k;
    }
  }

  // Each circle of the chain remembers the one after it.
  const std::size_t stored = std::min(written, MemoCap);
  if (FollowSuccessors_ && novel) {
    for (std::size_t n = 0; n + 1 < stored; ++n) {
      std::array<std::uint32_t, 3>& next = Next_[out[n]];
      const std::uint32_t after = out[n + 1];
      if (next[0] != after) next = {after, next[0], next[1] == after ? next[2] : next[1]};
    }
  }
  std::swap(MemoSlot_[bin], Spare_);
  MemoLength_[bin] = stored;
  ChainBin_ = bin;
  return covered;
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
  const std::uint32_t* const chain = Chain(ChainBin_);
  for (std::size_t n = 0; n < MemoLength_[ChainBin_]; ++n) {
    const std::uint32_t i = chain[n];
    const double slack = 1e-12 * (KnownCentre_[i] + 1.0);
    const double along = ux * KnownX_[i] + uy * KnownY_[i];
    const double across = ux * KnownY_[i] - uy * KnownX_[i];
    const double eAlong =
        (std::fabs(across) * span + std::fabs(along) * half2) * (1.0 + 1e-9) + slack;
    const double eAcross =
        (std::fabs(along) * span + std::fabs(across) * half2) * (1.0 + 1e-9) + slack;
    const double farthest = std::fabs(across) + eAcross;
    const double in2 = In2_[i] - farthest * farthest;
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

double TFastPlacer::FindPlace(const TCircleList& circles, double Step, double r, double startAngle,
                              double& bestAngle) {
  PrepareDistances(Step);
  PrepareCircles(circles, r);
  const double cosStep = CosStep_;
  const double sinStep = SinStep_;
  ChainBin_ = MemoBins;

  // Showing whole spans of directions lost pays where the directions are close.
  const bool fine = Step <= 0.1;
  // On a longer list the circles that came next after the last one held
  // are worth a try before the grid.
  FollowSuccessors_ = KnownX_.size() >= SuccessorsFrom;
  double best = InitialBest;
  // One sweep: the directions from..., below `below`, accumulated by repeated
  // addition as the definition does.
  auto sweep = [&](double from, double below) {
    double ux = 0.0;
    double uy = 0.0;
    int sinceExact = 0;
    int skip = 0;  // directions ahead already shown to lose
    int span = 4;  // how far ahead to try to show that next
    for (double h = from; h < below; h = h + Step) {
      // Free distances are not negative: nothing beats a best of zero.
      if (best <= 0.0) return;
      if (sinceExact == 0) {
        // The second sweep starts at 0, where no library call is needed.
        if (h == 0.0) {
          ux = 1.0;
          uy = 0.0;
        } else {
          ux = std::cos(h);
          uy = std::sin(h);
        }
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
      if (!March(h, ux, uy, best, bestAngle) || !fine) continue;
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
  sweep(startAngle, TwoPi);
  if (startAngle > 0) sweep(0.0, startAngle);
  return best;
}

}  // namespace samplegen
