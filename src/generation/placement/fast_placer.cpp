#include "generation/placement/fast_placer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "generation/placement/margins.h"
#include "generation/placement/stretch_bound.h"
#include "generation/placement/sweep_direction.h"
#include "generation/placement/trial_point.h"

// Why the shortcuts give the straightforward answer, bit for bit
// ---------------------------------------------------------------
// "The definition" is the straightforward placement, written out in
// tests/support/reference_placer.cpp (reference::FindPlace), against which
// the differential tests hold this one. It tests the trial points
// p_k = (fl(c d_k), fl(s d_k)), c = cos h, s = sin h, d_k accumulated by
// repeated addition, against every circle: overlap when
// rho > fl(sqrt(fl(dx^2) + fl(dy^2))), rho = fl(R + r). Here the same d_k
// come from one table and the same c, s are used, so every exact test below
// makes that very comparison. The claims [1] to [7] say why every other
// decision is the one the exact test would take; the code cites them.
//
// Symbols and their code
//   K              TCircleGrid::Bound(), a bound on every magnitude a march meets
//   Delta          TCircleGrid::Delta() = MarginFactor K^2, the margin
//   rho            R + r: Known_.R(i) + Radius_
//   rho^2 - Delta  In2_[i] = rho |rho| - Delta (sure_inside.h)
//   q, p           along, across: the centre's coordinates along the ray and across it
//   u              (ux, uy), the rotated direction; (cos h, sin h) the exact one
//   d_k            Distances_.At(k)
//   S              Start_, the best distance a sweep starts from
// Words
//   for certain    whatever the rounding: the exact test would say the same
//   crossing       the part of a ray inside a circle for certain,
//                  q -+ sqrt(rho^2 - Delta - p^2)
//   held           a trial point is held by a circle that overlaps it for
//                  certain; a march is carried past a circle by jumping to the
//                  end of its crossing
//   covered        a trial point, or a run of them, is covered when each is
//                  held by some circle; a march is covered up to t when every
//                  trial point below t is
//   lost           a direction is lost when it cannot win: its free distance
//                  is not strictly below the best so far
//
// [1] The margin. Let F(d) be the exact squared distance from a centre C to
//     the point d u. Every magnitude is below K >= |C| + rho + S + 1 (the
//     march never tests a distance at or above the best, which starts at S);
//     one K serves every circle with rho > 0 while a grid lasts. The rounded
//     point, differences, squares, sum and root, and |u| != 1 (by at most
//     2^-52), move the computed distance from F(d) by less than
//     RoundingBound K^2, so with Delta = MarginFactor K^2:
//       F(d) < rho^2 - Delta/2  =>  the exact test says "overlap",
//       F(d) > rho^2 + Delta/2  =>  the exact test says "clear".
//     Along the ray F(d) = (d - q)^2 + p^2 to the same order, q = c X + s Y,
//     p = c Y - s X; computing q, p and the roots costs below
//     ProjectionBound K^2, two orders inside Delta/2. So a trial point inside
//     a crossing is held for certain, one outside q -+ sqrt(rho^2 + Delta -
//     p^2) is clear for certain, and the few in between (where a ray passes a
//     hair from a rim) are tested exactly (ExactBand). From a centre's
//     distance alike: F < rho^2 - Delta or F > rho^2 + Delta decide. A circle
//     with rho <= 0 never overlaps; its rho |rho| - Delta < 0 makes it never
//     hold, and "clear" is true of it wherever it is said.
// [2] The grid's superset. A circle is left out of a trial point's
//     candidates only when the point lies outside every cell its disk of
//     radius sqrt(rho^2 + Delta) can reach (worked out for a radius at least
//     r, padded by ReachPad for [3]): it is clear of the point for certain.
//     A cell lists its circles of radius R <= 0 last, R descending, and the
//     test stops at the first with R + r <= 0: none from there on has rho >
//     0, so none overlaps [1]. A crowded cell is cut into parts for a new
//     radius up to some P >= r: a part lists, in the cell's order, the cell's
//     circles whose disk for P, worked out as above, reaches it, which leaves
//     out only circles clear of its points for every radius up to P. A list of
//     fewer than GridFrom circles has no grid: every circle is a candidate,
//     with the call's own K.
// [3] The direction error. Crossings and candidates need the direction only
//     to within DirectionError rad: that moves F by less than ReachPad K, far
//     inside Delta/2 for K > 400, and a grid reach is padded by ReachPad K.
//     So they use a direction rotated by Step from the last exact one, taken
//     afresh at each sweep's start and every Reseed directions (each rotation
//     and each accumulated angle is off by less than RotationError rad); the
//     exact cos and sin serve every exact test.
// [4] The jump. A march standing at t may jump to the end of a crossing that
//     holds the trial point it stands on, the first at or above t: every
//     trial point it passes is held [1]. Which circle carries a jump (the
//     first circle at the origin, a remembered chain, a successor, a cell's
//     candidate) and whether a guess was any good changes how fast the march
//     goes, never where it stops.
// [5] The stretch. StretchLost (stretch_bound.h) shows the directions after
//     a covered march lost without marching them. The march's chain carried
//     it from its start past Last; each of its circles is given a piece of
//     the ray, the pieces together taking in every trial distance from the
//     start's part up to Last, and a piece stays held for certain [1] while
//     both its ends lie within rho^2 - Delta of the centre: over an interval
//     of directions about the circle's own angle, in closed form. Every
//     direction h with h - h0 below the least end of those intervals, taken
//     StretchShort short, is lost, provided its trial points below the
//     start's part are held as the march's were: the first circle holds them
//     in every direction; the certificate [8] is asked for the stretch's
//     sectors, and the stretch halved until it holds them. h is the sweep's
//     own sum, so no bound on the accumulated steps is needed.
// [6] The early stop. The sweep keeps the first direction with the strictly
//     smallest free distance, as the definition does; a march covered up to
//     the best so far (TBest::Last, the largest trial distance below it) is
//     lost and stops there.
// [7] The start that never binds. A sweep without a limit starts from a
//     finite S that no free distance can reach, which gives what infinity
//     gives. With E the largest |C| + max(0, R + r), the first trial distance
//     at or above E + 1 is below E + 1 + 2 Step (neighbours differ by Step and
//     a rounding of a sum below Step 2^52), and its trial point is at least 1
//     further from every centre than that circle's rho, far beyond any
//     rounding at these magnitudes: it is free in every direction. So
//     S = E + 1 + 2 Step will do, and any larger value: S is rounded up to a
//     power of two, never below 400, so K and the grid change only as the
//     cluster doubles. The window's samples start from 400 itself.
// [8] The coverage certificate (coverage.h). Polar cells tile the plane: ring k
//     holds distances [k s, (k + 1) s] from the origin, cut into equal angles
//     of width w (the last cell closing the turn), a sector being the same
//     angle in every ring: a run of cells, or a part of one cell. A cell lies
//     inside the trapezoid of its four corners but for its outer arc, which
//     passes the chord between them by at most (k + 1) s w^2 / 8; the distance
//     from C is convex, so over the trapezoid it is largest at a corner. The
//     computed corners (on a rotated unit vector, taken afresh every
//     CoverReseed cells) lie within CoverPad (k + 1) s of the exact ones, so G
//     = the farthest computed corner's distance from C + the bulge + that pad
//     bounds |p - C| for every point p of the cell. A circle certifies the cell
//     for a radius r when r > G - R + m, m = CoverMargin (G + |R| + top level +
//     1): the exact test computes p's distance from C to within a few ulps of G
//     and fl(R + r) to within an ulp of R + r > G + m, so it says "overlap" for
//     certain; a larger r only widens the gap. Circles are only added while the
//     certificate lasts (it is made anew when the list changes otherwise), so a
//     cell once certified stays so, and each cursor only moves outwards: when
//     it stands at ring k of a sector, every cell that sector overlaps in rings
//     below k is certified at its level. A radius takes the highest level at or
//     below it, a negative one none. The trial point at trial distance d lies
//     at most d 2^-51 further from the origin than d, and its angle within
//     1e-15 of the direction's; so with k the least ring of the cursors of
//     every sector within CoverAngle of a direction, its trial points below k s
//     (1 - CoverPad) are held. The march starts there [4], as it starts past
//     the first circle, and a stretch's trial points below the least such start
//     over its directions are held in each of them [5]. Wherever the march
//     stands, at t, its trial points from t on lie in ring floor(t (1 -
//     CoverPad) / s) or further out, so when those sectors' summaries certify
//     rings from that one up to ring k at its level, the march jumps to k s (1 -
//     CoverPad) [4]. So a hole that holds a sector's cursor back costs a march
//     only the circles that carry it past the hole.

namespace samplegen {

namespace {

constexpr double Unreached = std::numeric_limits<double>::infinity();

// The steps at which a covered march looks for a stretch lost after it: at
// coarser ones it costs about what it saves (measured on fresh samples).
constexpr double FineStep = 0.1;

// Lists shorter than this are scanned whole rather than through a grid.
constexpr std::size_t GridFrom = 16;

// On lists shorter than this a march goes from the bin's chain straight to
// the trial points: with few circles the successors are rarely on the ray
// (measured on fresh samples).
constexpr std::size_t SuccessorsFrom = 16;

}  // namespace

// What a march carries from step to step. Until a jump is in doubt it keeps
// only the distance t it has been carried to: the trial point it stands on is
// the first at or above t, so it lies in [t, t + MaxGap]. Only where that
// does not decide a crossing is the trial point itself looked up.
struct TFastPlacer::TMarch {
  double H, Ux, Uy;
  double T = 0.0;
  double LookedUpAt = -1.0;  // the t whose trial point is Standing
  double Standing = 0.0;
  std::uint32_t* Chain = nullptr;  // the circles jumped through, the first ChainCap of them
  std::size_t Written = 0;
  std::uint32_t LastKept = NoCircle;
  bool Skips = false;             // the certificate serves it, at H's sectors
  TCoverage::TSectors Sectors{};  // set when Skips
  bool Skipped = false;           // the certificate carried it past a circle's exit

  void Keep(std::uint32_t i) {
    if (Written < TMarchMemory::ChainCap) Chain[Written] = i;
    ++Written;
    LastKept = i;
  }
};

// The best free distance so far and its direction, with the last trial
// distance below it: a march that has covered every trial point up to Last
// cannot do better, so it stops there [6].
struct TFastPlacer::TBest {
  double Distance = 0.0;  // the start until a direction wins
  double Angle = 0.0;
  double Last = 0.0;  // the largest trial distance below Distance; -inf when none

  void Set(const TTrialDistances& distances, std::size_t k, double h) {
    Distance = distances.At(k);
    Angle = h;
    Last = k > 0 ? distances.At(k - 1) : -Unreached;
  }
};

double TFastPlacer::StartBeyondReach(double r) const {
  const double reach = Known_.MaxCentreDistance() + std::max(0.0, Known_.MaxR() + r);
  const double least = reach + 1.0 + 2.0 * Distances_.Step();
  double start = InitialBest;
  while (start < least) start *= 2.0;
  return start;
}

void TFastPlacer::Prepare(const TCircleList& circles, double Step, double r, double limit) {
  if (Distances_.Prepare(Step)) {
    Memory_.PrepareStep(Step);
    const portable::TSinCos turn = portable::SinCos(Step);
    CosStep_ = turn.Cos;
    SinStep_ = turn.Sin;
  }
  const std::size_t before = Known_.Count();
  const std::size_t kept = Known_.Sync(circles);
  if (kept < before) {
    Memory_.ForgetFrom(kept);
    Grid_.Invalidate();
    Coverage_.Invalidate();
  }
  Coverage_.Sync(Known_);
  const std::size_t n = Known_.Count();
  Memory_.Grow(n);

  Start_ = limit < NoLimit ? limit : StartBeyondReach(r);  // [7]
  Distances_.Cover(Start_);
  // K of the margin argument for this call; circles with rho <= 0 need none.
  const double bound = Known_.MaxCentreDistance() + std::max(0.0, Known_.MaxR() + r) + Start_ + 1.0;
  // A short list is scanned whole at every trial point: keeping a grid for
  // it costs more than it saves. Its K is then this call's own.
  ScanAll_ = n < GridFrom;
  if (ScanAll_) {
    Delta_ = MarginFactor * bound * bound;
    // Invariant: All_ holds 0..All_.size()-1 in some order, so it grows by
    // appending and is made anew when the list is shorter.
    if (All_.size() > n) All_.clear();
    while (All_.size() < n) All_.push_back(static_cast<std::uint32_t>(All_.size()));
  } else {
    Grid_.Sync(Known_, r, bound, Start_);
    Delta_ = Grid_.Delta();
  }
  Radius_ = r;
  In2_ = TSureInside(Known_, r, Delta_);
  // A first circle at the origin holds the start of every march [4], with the
  // same crossing whatever the direction: along and across are zero.
  StartsInFirst_ = n > 0 && Known_.X(0) == 0.0 && Known_.Y(0) == 0.0 && In2_[0] > 0.0;
  StartExit_ = StartsInFirst_ ? std::sqrt(In2_[0]) : 0.0;
  Level_ = Coverage_.LevelOf(r);
  FollowSuccessors_ = n >= SuccessorsFrom;
}

// Carries the march past circle i when the trial point it stands on lies
// inside i's crossing for certain [1, 4].
[[gnu::always_inline]] inline bool TFastPlacer::Jump(TMarch& m, std::uint32_t i) const {
  const double across = m.Ux * Known_.Y(i) - m.Uy * Known_.X(i);
  const double in2 = In2_[i] - across * across;
  if (!(in2 > 0.0)) return false;
  const double along = m.Ux * Known_.X(i) + m.Uy * Known_.Y(i);
  const double in = std::sqrt(in2);
  const double entry = along - in;
  const double exit = along + in;
  // The trial point it stands on lies in [T, T + MaxGap]: inside the
  // crossing when that is, else it is looked up. A jump to an exit at or
  // before that point would pass over nothing either (the point is the first
  // at or above T), so this test decides only which circles a chain keeps,
  // never where the march stops [4].
  if (!(entry < m.T && m.T + Distances_.MaxGap() < exit)) {
    if (m.T != m.LookedUpAt) {
      m.Standing = Distances_.At(Distances_.FirstNotBelow(m.T, 0));
      m.LookedUpAt = m.T;
    }
    if (!(m.Standing > entry && m.Standing < exit)) return false;
  }
  m.T = exit;
  m.Keep(i);
  SkipCertified(m);
  return true;
}

// Carries the march past the rings beyond it that the certificate holds [8].
[[gnu::always_inline]] inline void TFastPlacer::SkipCertified(TMarch& m) const {
  if (!m.Skips) return;
  const double past = Coverage_.Skip(Level_, m.Sectors, m.T);
  if (past > m.T) {
    m.T = past;
    m.Skipped = true;
  }
}

// The circles that carried the last march at about this angle (in this call
// or an earlier one): neighbouring rays mostly pass through the same circles.
[[gnu::always_inline]] inline void TFastPlacer::FollowChain(TMarch& m, std::size_t bin,
                                                            double last) const {
  const std::uint32_t* const chain = Memory_.Chain(bin);
  const std::size_t length = Memory_.ChainLength(bin);
  // A chain of an earlier generation has length 0, so every circle it names
  // is one the list still has.
  for (std::size_t n = 0; n < length && m.T <= last; ++n) {
    assert(chain[n] < Known_.Count());
    Jump(m, chain[n]);
  }
}

// The circles that came after the last one held, in the latest chains that
// held it: an outward neighbour, often on this ray too.
[[gnu::always_inline]] inline void TFastPlacer::FollowSuccessors(TMarch& m, double last) {
  const std::size_t circles = Known_.Count();
  while (m.T <= last && m.LastKept != NoCircle) {
    const std::uint32_t held = m.LastKept;
    const std::array<std::uint32_t, 3> next = Memory_.Successors(held);
    if (next[0] < circles && Jump(m, next[0])) continue;
    if (!((next[1] < circles && Jump(m, next[1])) || (next[2] < circles && Jump(m, next[2])))) {
      break;
    }
    Memory_.Learn(held, m.LastKept);
  }
}

// Where the remembered circles run out: trial point by trial point, the
// grid's cell gives the circles that can hold it. Ends at the free point, or
// at best.
[[gnu::always_inline]] inline void TFastPlacer::WalkGrid(TMarch& m, std::size_t k, TBest& best) {
  TExactDirection exact(m.H);
  const double band = ExactBand * Delta_;
  for (;;) {
    const double d = Distances_.At(k);
    if (d > best.Last) return;
    const double px = m.Ux * d;
    const double py = m.Uy * d;
    // The candidates [2]: the cell's circles, or every circle of a short
    // list. Outside the grid the cell is empty: the trial point is free.
    const std::span<std::uint32_t> cell =
        ScanAll_ ? std::span<std::uint32_t>(All_) : Grid_.CellAt(px, py);
    const TTrialPoint point =
        TestTrialPoint(Known_, In2_, Radius_, band, m.Ux, m.Uy, px, py, d, cell, exact);
    if (point.Kind == TTrialPoint::Held) {
      // Past every trial point of the crossing [4], on from its exit or the
      // next trial point, whichever is further (k is below the table's last
      // entry, which is above Last).
      if (FollowSuccessors_ && m.LastKept != NoCircle) Memory_.Learn(m.LastKept, point.Via);
      m.Keep(point.Via);
      m.T = std::max(point.Exit, Distances_.At(k + 1));
      SkipCertified(m);
      if (FollowSuccessors_) FollowSuccessors(m, best.Last);
      if (m.T > best.Last) return;
      k = Distances_.FirstNotBelow(m.T, k + 1);
      continue;
    }
    if (point.Kind == TTrialPoint::Free) {
      best.Set(Distances_, k, m.H);
      return;
    }
    ++k;
  }
}

// One direction: h as visited, (ux, uy) its approximate unit vector.
[[gnu::always_inline]] inline bool TFastPlacer::March(double h, double ux, double uy, TBest& best,
                                                      double& start) {
  const std::size_t bin = Memory_.Bin(h);
  TMarch m{h, ux, uy};
  m.Chain = Memory_.NewChain();
  // Every trial point below StartExit_ is held [4]; chains leave the first
  // circle out, and when it holds them, its successors come first.
  // Further out, the certificate may hold this direction [8]; the first
  // circle's successors then lie behind the march.
  if (Level_ != TCoverage::NoLevel) {
    m.Skips = true;
    m.Sectors = TCoverage::SectorsOf(h, h);
  }
  const double certified = Coverage_.Start(Level_, h, h);
  m.T = std::max(StartExit_, certified);
  start = m.T;
  if (StartsInFirst_ && StartExit_ >= certified) m.LastKept = 0;
  FollowChain(m, bin, best.Last);
  if (FollowSuccessors_) FollowSuccessors(m, best.Last);
  const bool covered = m.T > best.Last;
  if (!covered) WalkGrid(m, Distances_.FirstNotBelow(m.T, 0), best);
  Memory_.StoreChain(bin, std::min(m.Written, TMarchMemory::ChainCap));
  // A march the certificate carried past trial points leaves a gap in its
  // chain, where StretchLost would find no stretch.
  return covered && !m.Skipped;
}

void TFastPlacer::Sweep(double from, double below, TBest& kept) {
  TBest best = kept;
  const double Step = Distances_.Step();
  // Showing whole stretches of directions lost pays where the directions are close.
  const bool fine = Step <= FineStep;
  TSweepDirection u(CosStep_, SinStep_);  // the rotated direction [3]
  // Directions turned by less than `turn` from `lostFrom` are lost [5].
  double lostFrom = from, turn = 0.0;
  // Accumulated by repeated addition, as the straightforward sweep does.
  for (double h = from; h < below; h = h + Step) {
    // Free distances are not negative: nothing beats a best of zero.
    if (best.Distance <= 0.0) break;
    u.MoveTo(h);
    if (h - lostFrom < turn) continue;
    double start = 0.0;
    if (!March(h, u.X(), u.Y(), best, start) || !fine) continue;
    // The march was covered up to best all along: the same circles may
    // cover the directions that follow, which then lose without a march [5].
    const std::size_t bin = Memory_.LastBin();
    const TStretch lost = StretchLost(Known_, In2_, Distances_, Memory_.Chain(bin),
                                      Memory_.ChainLength(bin), u.X(), u.Y(), start, best.Last);
    lostFrom = h;
    turn = lost.Turn;
    // What the march's start held must be held over the whole stretch: by
    // the first circle, or else by the certificate [8], which a narrower
    // stretch may satisfy.
    while (turn > 0.0 && lost.StartHeld > StartExit_ &&
           !(Coverage_.Start(Level_, h, h + turn) >= lost.StartHeld)) {
      turn = turn / 2.0 < Step ? 0.0 : turn / 2.0;
    }
  }
  kept = best;
}

double TFastPlacer::FindPlace(const TCircleList& circles, double Step, double r, double startAngle,
                              double& bestAngle, double limit) {
  Prepare(circles, Step, r, limit);
  TBest best;
  best.Distance = Start_;
  best.Angle = bestAngle;
  best.Last = Distances_.At(Distances_.FirstNotBelow(Start_, 0) - 1);
  Sweep(startAngle, TwoPi, best);
  // The definition's condition; a second sweep below a start of 0 or less
  // would visit no direction anyway.
  if (startAngle > 0) Sweep(0.0, startAngle, best);
  bestAngle = best.Angle;
  return best.Distance;
}

std::unique_ptr<TPlacer> MakePlacer() { return std::make_unique<TFastPlacer>(); }

}  // namespace samplegen
