// The safety pads of the fast placement, each guarded by a fixture that puts
// a trial point within the pad of a circle's rim: shrink or drop a pad and
// one of these fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "generation/portable_math.h"
#include "generation/placement/circle_grid.h"
#include "generation/placement/fast_placer.h"
#include "generation/placement/known_circles.h"
#include "generation/placement/span_certificate.h"
#include "generation/placement/sweep_direction.h"
#include "generation/placement/trial_distances.h"
#include "generation/sampler.h"
#include "support/reference_placer.h"
#include "support/row_name.h"

namespace {

// The pads as the argument states them. The fixtures below are built from
// these, not from the placer's constants, so a pad shrunk in the code below
// its stated size puts a fixture beyond it and fails.
constexpr double StatedReachPad = 1e-9;
constexpr double StatedSpanPad = 1e-9;
constexpr double StatedDirectionError = 1e-12;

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

// The span certificate may not claim a run of directions whose crossing ends
// within its pads of a trial distance that would then be free. One circle on
// the x axis holds the origin; its crossing, over the span, is made to end
// just past or short of trial distance j - 1, by so many of the slack for the
// rotated direction (DirectionError (|C| + 1)) and of the pad on the bounds'
// own rounding (SpanPad of e_q).
struct TSpanCase {
  const char* Name;
  double X;       // the centre, on the x axis
  double Span;    // radians
  std::size_t J;  // best is trial distance J
  double Slacks;
  double Pads;
  bool Lost;
  friend void PrintTo(const TSpanCase& c, std::ostream* os) { *os << c.Name; }
};

class SpanPads : public testing::TestWithParam<TSpanCase> {};

TEST_P(SpanPads, DecideOnlyBeyondThePads) {
  const TSpanCase& c = GetParam();
  samplegen::TTrialDistances distances;
  distances.Prepare(0.01);
  const std::size_t j = c.J;
  const double best = distances.At(j);
  const double slack = StatedDirectionError * (c.X + 1.0);
  // The certificate's bounds along (1, 0), where q = X and p = 0.
  const double half2 = c.Span * c.Span / 2;
  const double eAlong = c.X * half2 * (1.0 + StatedSpanPad) + slack;
  const double eAcross = c.X * c.Span * (1.0 + StatedSpanPad) + slack;
  const double pad = c.X * half2 * StatedSpanPad;
  const double end = distances.At(j - 1) + c.Slacks * slack + c.Pads * pad;
  const double inside = end - c.X + eAlong;
  ASSERT_GT(inside, c.X + eAlong) << "the crossing must hold the origin";
  std::vector<double> in2 = {-1.0, inside * inside + eAcross * eAcross};
  TCircleList list;
  list.AddCircle(1, 0.0, 0.0, -100.0);
  list.AddCircle(2, 0.0, c.X, 1.0);
  TKnownCircles known;
  known.Sync(list);
  const std::uint32_t chain[] = {1};
  EXPECT_EQ(samplegen::SpanLost(known, in2.data(), distances, chain, 1, 1.0, 0.0, c.Span, 0, best),
            c.Lost);
}

INSTANTIATE_TEST_SUITE_P(
    Pads, SpanPads,
    testing::Values(TSpanCase{"EndsWithinTheSlack", 1.0, 0.03, 300, -0.25, 0.0, false},
                    TSpanCase{"EndsBeyondTheSlack", 1.0, 0.03, 300, 4.0, 0.0, true},
                    TSpanCase{"EndsWithinTheBoundsPad", 100.0, 0.3, 30000, 0.0, -0.25, false},
                    TSpanCase{"EndsBeyondTheBoundsPad", 100.0, 0.3, 30000, 4.0, 4.0, true}),
    samplegen::testing_support::RowName());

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

// The sweep's directions are sums of Step, rounded at every addition, so n
// of them can turn by more than n Step; the certified turn must cover what
// they turn, from every starting direction, at the slider's fine steps and
// at steps far finer than the slider's, which the placer accepts too.
TEST(CertifiedTurn, CoversTheTurnOfTheAccumulatedDirections) {
  int beyondMultiple = 0;  // how often the sum ran ahead of n Step
  for (const double step :
       {samplegen::StepFromSlider(5, 6), samplegen::StepFromSlider(6, 6), 1e-4, 1e-7}) {
    for (int start = 0; start < 2000; ++start) {
      const double h0 = samplegen::TwoPi * start / 2000 - 0.001;
      double h = h0;
      for (int n = 1; n <= 64; ++n) {
        h = h + step;
        const double turn = h - h0;
        if (turn > n * step) ++beyondMultiple;
        ASSERT_LE(turn, samplegen::CertifiedTurn(n, step))
            << "from " << h0 << ", " << n << " directions of " << step;
      }
    }
  }
  EXPECT_GT(beyondMultiple, 0) << "the fixture should hold sums that run ahead";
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
