// The safety pads of the fast placement, each guarded by a fixture that puts
// a trial point within the pad of a circle's rim: shrink or drop a pad and
// one of these fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "generation/placement/circle_grid.h"
#include "generation/placement/fast_placer.h"
#include "generation/placement/known_circles.h"
#include "generation/placement/stretch_bound.h"
#include "generation/placement/sweep_direction.h"
#include "generation/placement/trial_distances.h"
#include "generation/portable_math.h"
#include "generation/sampler.h"
#include "support/reference_placer.h"
#include "support/row_name.h"

namespace {

// The pads as the argument states them. The fixtures below are built from
// these, not from the placer's constants, so a pad shrunk in the code below
// its stated size puts a fixture beyond it and fails.
constexpr double StatedReachPad = 1e-9;
constexpr double StatedStretchShort = 1e-11;

using samplegen::TCircleGrid;
using samplegen::TCircleList;
using samplegen::TKnownCircles;

// How far from the centre of a circle of reach radius rho the grid must
// still list it, in units that the rows spell out: a hair inside the rim
// (rho^2 - Delta would miss it), a hair outside it within the margin
// (rho alone would miss it), and beyond the margin near the end of the pad
// for the rotated direction (half that pad would miss it).
struct TReachCase {
  const char* Name;
  // The point's distance from the centre, and the reach a weakened grid
  // would give, both from rho, Delta and K.
  double (*Distance)(double rho, double delta, double bound);
  double (*Weakened)(double rho, double delta, double bound);
  friend void PrintTo(const TReachCase& c, std::ostream* os) { *os << c.Name; }
};

class GridReach : public testing::TestWithParam<TReachCase> {};

// A unit circle at (x, 0) after a first circle that never overlaps, for a
// new circle of radius 1.
struct TGridFixture {
  TCircleList List;
  TKnownCircles Known;
  TCircleGrid Grid;
  explicit TGridFixture(double x) {
    List.AddCircle(1, 0.0, 0.0, -100.0);
    List.AddCircle(2, 0.0, x, 1.0);
    Known.Sync(List);
    Grid.Sync(Known, 1.0, 500.0, samplegen::InitialBest);
  }
};

TEST_P(GridReach, ListsTheCircleForAPointWithinItsPaddedReach) {
  const TReachCase& c = GetParam();
  // Slide the circle along x until the point lies just right of a cell
  // boundary that the weakened reach stays left of: the grid's geometry
  // follows the circle, so a few Newton steps on the gap find the place.
  double x = 5.0;
  double gap = 0.0, wanted = 0.0, boundary = 0.0;
  for (int step = 0; step < 8; ++step) {
    TGridFixture f(x);
    const double rho = 1.0 + f.Grid.GridRadius();
    const double delta = f.Grid.Delta(), bound = f.Grid.Bound();
    const double distance = c.Distance(rho, delta, bound);
    const double weakened = c.Weakened(rho, delta, bound);
    ASSERT_LT(weakened, distance);
    wanted = (distance - weakened) / 2;  // the point this far past the boundary
    const double column = std::floor((x + distance - f.Grid.Origin()) / f.Grid.CellSize());
    boundary = f.Grid.Origin() + column * f.Grid.CellSize();
    gap = x + distance - boundary;
    if (std::fabs(gap - wanted) < wanted / 4) break;
    // The boundary moves with the grid's extent: estimate the slope.
    TGridFixture g(x + 1e-3);
    const double b2 = g.Grid.Origin() + column * g.Grid.CellSize();
    const double slope = 1.0 - (b2 - boundary) / 1e-3;
    x -= (gap - wanted) / slope;
  }
  ASSERT_NEAR(gap, wanted, wanted / 4) << "no fixture found";
  TGridFixture f(x);
  const double rho = 1.0 + f.Grid.GridRadius();
  const double distance = c.Distance(rho, f.Grid.Delta(), f.Grid.Bound());
  // The point is past the boundary; the weakened reach ends before it.
  ASSERT_GT(x + distance, boundary);
  ASSERT_LT(x + c.Weakened(rho, f.Grid.Delta(), f.Grid.Bound()), boundary);
  const auto cell = f.Grid.CellAt(x + distance, 0.0);
  EXPECT_NE(std::find(cell.begin(), cell.end(), 1u), cell.end())
      << "circle at " << x << " missing from the cell of " << x + distance;
}

INSTANTIATE_TEST_SUITE_P(
    Pads, GridReach,
    testing::Values(
        TReachCase{"InsideTheRim",
                   [](double rho, double delta, double) { return rho - delta / (8 * rho); },
                   [](double rho, double delta, double) { return std::sqrt(rho * rho - delta); }},
        TReachCase{"OutsideTheRimWithinTheMargin",
                   [](double rho, double delta, double) { return rho + delta / (4 * rho); },
                   [](double rho, double, double bound) {
                     return rho * (1 + StatedReachPad) + StatedReachPad * bound;
                   }},
        TReachCase{"BeyondTheMarginNearTheEndOfTheRotationPad",
                   [](double rho, double delta, double bound) {
                     return std::sqrt(rho * rho + delta) + 0.9 * StatedReachPad * bound;
                   },
                   [](double rho, double delta, double bound) {
                     return std::sqrt(rho * rho + delta) + 0.5 * StatedReachPad * bound;
                   }}),
    samplegen::testing_support::RowName());

// A margin wider than the room left around the circles (a K far beyond the
// cluster, small circles): every circle must still be filed, or a point
// inside one would be taken for free.
TEST(GridLayout, FilesEveryCircleWhenTheMarginIsWiderThanTheRoom) {
  TCircleList list;
  list.AddCircle(1, 0.0, 0.0, 0.001);
  list.AddCircle(2, 0.0, 30.0, 0.001);
  TKnownCircles known;
  known.Sync(list);
  TCircleGrid grid;
  grid.Sync(known, 0.001, 1e9, samplegen::InitialBest);
  ASSERT_GT(std::sqrt(grid.Delta()), 30.0);
  for (const double x : {0.0, 30.0}) {
    const std::span<std::uint32_t> cell = grid.CellAt(x, 0.0);
    EXPECT_EQ(std::count(cell.begin(), cell.end(), x == 0.0 ? 0u : 1u), 1) << "x " << x;
  }
}

// A piece of a ray held by one circle, as the stretch bound sees it: the ray
// along +x, the circle's centre (X, Y) with in2 its squared reach, the piece
// from A to B; whether the circle holds it now, and whether for MostTurn or
// more.
struct TPieceCase {
  const char* Name;
  double X, Y, In2, A, B;
  bool HeldNow;
  bool Capped;
  friend void PrintTo(const TPieceCase& c, std::ostream* os) { *os << c.Name; }
};

class StretchPieces : public testing::TestWithParam<TPieceCase> {};

// Whether the point at distance e of the ray turned by t lies inside, worked
// out in long double.
bool InsideAt(const TPieceCase& c, double e, long double t) {
  const long double dx = e * std::cos(t) - c.X;
  const long double dy = e * std::sin(t) - c.Y;
  return dx * dx + dy * dy < c.In2;
}

TEST_P(StretchPieces, HoldTheirPieceOverTheTurnTheyClaimAndNoFurther) {
  const TPieceCase& c = GetParam();
  samplegen::stretch::TTurn turn;
  const bool held =
      samplegen::stretch::PieceTurn(c.X, c.Y, std::hypot(c.X, c.Y), c.In2, c.A, c.B, turn);
  ASSERT_EQ(held, c.HeldNow);
  if (!held) return;
  ASSERT_EQ(turn.Capped, c.Capped);
  const long double claimed =
      turn.Capped ? samplegen::MostTurn : std::atan2(static_cast<long double>(turn.Sin), turn.Cos);
  // Up to the claim's end, less the hair the stretch takes off it.
  for (int k = 0; k <= 1000; ++k) {
    const long double t = std::min(claimed * k / 1000, claimed - 1e-12L);
    ASSERT_TRUE(InsideAt(c, c.A, t) && InsideAt(c, c.B, t)) << "turned by " << t;
  }
  if (!turn.Capped) {
    const long double beyond = claimed + 1e-9L;
    EXPECT_FALSE(InsideAt(c, c.A, beyond) && InsideAt(c, c.B, beyond)) << "it could turn further";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StretchPieces,
    testing::Values(TPieceCase{"BehindTheRay", 5.0, -2.0, 40.0, 1.0, 8.0, true, false},
                    TPieceCase{"BehindTheRayPastMostTurn", 5.0, -2.0, 60.0, 1.0, 8.0, true, true},
                    TPieceCase{"WideBehindTheRayWithinMostTurn", 1.0, -3.0, 30.0, 1.0, 4.0, true,
                               false},
                    TPieceCase{"AheadOfTheRay", 5.0, 0.3, 28.0, 1.0, 8.0, true, false},
                    TPieceCase{"WideAhead", 2.0, 1.0, 16.0, 1.0, 3.0, true, true},
                    TPieceCase{"AllRound", 0.5, 0.0, 100.0, 1.0, 3.0, true, true},
                    TPieceCase{"AboutTheOrigin", 0.0, 0.0, 25.0, 1.0, 4.0, true, true},
                    TPieceCase{"FromTheOrigin", 5.0, -2.0, 40.0, 0.0, 8.0, true, false},
                    TPieceCase{"FromTheOriginOutside", 5.0, -2.0, 20.0, 0.0, 6.0, false, false},
                    TPieceCase{"NotYetReached", 5.0, 4.0, 9.0, 4.0, 6.0, false, false},
                    TPieceCase{"PassedBy", 5.0, -4.0, 9.0, 4.0, 6.0, false, false},
                    TPieceCase{"OutOfReach", 20.0, 0.0, 4.0, 1.0, 2.0, false, false}),
    samplegen::testing_support::RowName());

// A point on the rim is held in no direction, even where the rounding of the
// ray's coordinates puts the centre a hair more than its distance along it.
TEST(StretchPieces, ARimPointIsHeldNowhere) {
  samplegen::stretch::TTurn turn;
  // The point at 3 lies on the rim of the circle of reach 2 about (1, 0).
  EXPECT_FALSE(samplegen::stretch::PieceTurn(1.0 + 0x1p-52, 0.0, 1.0, 4.0, 3.0, 3.0, turn));
}

// A stretch ends short of the turn at which the ray's last held point leaves
// its circle by the stated margin, and by no more than a few times it. One
// circle at (5, -2), reach^2 40, holds the ray along +x from the origin past
// trial distance 800 (8.0) for Step 0.01.
TEST(StretchLost, EndsShortOfTheRimByTheStatedMargin) {
  samplegen::TTrialDistances distances;
  distances.Prepare(0.01);
  TCircleList list;
  list.AddCircleAt(1, 0.0, 0.0, -100.0);
  list.AddCircleAt(2, 5.0, -2.0, 1.0);
  TKnownCircles known;
  known.Sync(list);
  const std::vector<double> in2 = {-1.0, 40.0};
  const std::uint32_t chain[] = {1};
  const double last = distances.At(800);
  const samplegen::TStretch lost =
      samplegen::StretchLost(known, in2.data(), distances, chain, 1, 1.0, 0.0, 0.0, last);
  const long double len = std::sqrt(29.0L);
  const long double kappa =
      (static_cast<long double>(last) * last + 29.0L - 40.0L) / (2 * last * len);
  const long double rim = std::acos(kappa) + std::atan2(-2.0L, 5.0L);
  EXPECT_LT(lost.Turn, rim - StatedStretchShort / 2);
  EXPECT_GT(lost.Turn, rim - 4 * StatedStretchShort);
  EXPECT_EQ(lost.StartHeld, 0.0);  // nothing below the origin to hold
}

// The premise of the direction's margins, held against the arithmetic: the
// direction the sweep rotates by Step, taken afresh every Reseed directions,
// stays within Reseed RotationError of the exact cos and sin of the angle
// accumulated alongside it, at every step of the slider and around the
// whole turn. A smaller stated bound than the arithmetic gives fails here.
TEST(RotatedDirection, StaysWithinTheStatedErrorOfTheExactDirection) {
  double worst = 0.0;
  for (int position = 0; position <= samplegen::AccuracyMax; ++position) {
    const double step = samplegen::StepFromSlider(position, samplegen::AccuracyMax);
    for (const double start : {0.0, 0.3, 3.0, 6.0}) {
      samplegen::TSweepDirection u(samplegen::portable::Cos(step), samplegen::portable::Sin(step));
      for (double h = start; h < samplegen::TwoPi; h = h + step) {
        u.MoveTo(h);
        const samplegen::portable::TSinCos exact = samplegen::portable::SinCos(h);
        worst = std::max({worst, std::fabs(u.X() - exact.Cos), std::fabs(u.Y() - exact.Sin)});
      }
    }
  }
  EXPECT_LT(worst, samplegen::Reseed * samplegen::RotationError) << worst;
  EXPECT_GT(worst, 0.0);  // the rotation is not exact: the margin is needed
}

// A trial point inside a circle by a hair less than the margin must be tested
// exactly, not taken for free. Along direction 0, the first circle (at the
// origin) covers every trial distance below d_100; d_100 itself lies 1e-7
// inside a second circle's near rim, so the march along 0 must go on, and
// the next direction wins with d_100.
TEST(ExactBand, APointWithinTheMarginOfARimIsTestedExactly) {
  const double step = 0.01;
  double d100 = 0.0;
  for (int k = 0; k < 100; ++k) d100 = d100 + step;
  const double r = 0.5;
  TCircleList list;
  list.AddCircle(1, 0.0, 0.0, 0.995 - r);
  list.AddCircle(2, 0.0, d100 + (0.5 + r) - 1e-7, 0.5);
  samplegen::TFastPlacer fast;
  double fastAngle = 7.0, referenceAngle = 7.0;
  const double f = fast.FindPlace(list, step, r, 0.0, fastAngle);
  const double e = samplegen::reference::FindPlace(list, step, r, 0.0, referenceAngle);
  ASSERT_EQ(e, d100);
  ASSERT_GT(referenceAngle, 0.0) << "direction 0 must be blocked at d_100";
  EXPECT_EQ(f, e);
  EXPECT_EQ(fastAngle, referenceAngle);
}

}  // namespace
