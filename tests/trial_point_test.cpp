// One trial point against its candidates: held for certain, overlapped only
// as the exact test tells, or free, with the circle that held it first moved
// up a place.
#include <gtest/gtest.h>

#include <ostream>

#include "support/row_name.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "generation/placement/circle_grid.h"
#include "generation/placement/known_circles.h"
#include "generation/placement/margins.h"
#include "generation/placement/trial_point.h"
#include "generation/placer.h"
#include "generation/portable_math.h"

namespace {

using samplegen::TTrialPoint;

// Circles on the x axis, R and centre x each; the trial point lies at d
// along the x axis, for a new circle of radius 1.
struct TPointCase {
  const char* Name;
  std::vector<std::pair<double, double>> Circles;  // (x, R), placed in this order
  double D;
  TTrialPoint::TKind Kind;
  std::uint32_t Via;
  friend void PrintTo(const TPointCase& c, std::ostream* os) { *os << c.Name; }
};

constexpr double NewRadius = 1.0;
constexpr double K = 500.0;
constexpr double Delta = samplegen::MarginFactor * K * K;

struct TFixture {
  samplegen::TCircleList List;
  samplegen::TKnownCircles Known;
  std::vector<double> In2;
  std::vector<std::uint32_t> Cell;
  explicit TFixture(const std::vector<std::pair<double, double>>& circles) {
    // The list puts its first circle at the origin whatever it is given.
    List.AddCircle(1, 0.0, 0.0, -100.0);
    int n = 2;
    for (const auto& [x, R] : circles)
      List.AddCircle(n++, x < 0 ? std::numbers::pi : 0.0, std::fabs(x), R);
    Known.Sync(List);
    for (std::size_t i = 0; i < Known.Count(); ++i) {
      const double rho = Known.R(i) + NewRadius;
      In2.push_back(rho * std::fabs(rho) - Delta);
      if (i > 0) Cell.push_back(static_cast<std::uint32_t>(i));
    }
  }
  TTrialPoint Test(double d) {
    samplegen::TExactDirection exact(0.0);
    return samplegen::TestTrialPoint(Known, In2.data(), NewRadius, samplegen::ExactBand * Delta,
                                     1.0, 0.0, d, 0.0, d, Cell, exact);
  }
};

class TrialPoint : public testing::TestWithParam<TPointCase> {};

TEST_P(TrialPoint, IsHeldOverlappedOrFreeAsTheExactTestWouldSay) {
  const TPointCase& c = GetParam();
  TFixture f(c.Circles);
  const TTrialPoint p = f.Test(c.D);
  EXPECT_EQ(p.Kind, c.Kind);
  if (c.Kind == TTrialPoint::Held) {
    EXPECT_EQ(p.Via, c.Via);
    // The crossing's end, a hair short of the rim.
    const double rho = f.Known.R(c.Via) + NewRadius;
    EXPECT_NEAR(p.Exit, f.Known.X(c.Via) + rho, Delta / rho);
    EXPECT_LT(p.Exit, f.Known.X(c.Via) + rho);
  }
}

// A rim a thousandth of the margin inside the point: no margin is that
// fine, so only the exact test can say it overlaps.
const double Hair = 1e-3 * Delta;

INSTANTIATE_TEST_SUITE_P(
    Rows, TrialPoint,
    testing::Values(
        TPointCase{"InsideForCertain", {{3.0, 2.0}}, 3.5, TTrialPoint::Held, 1},
        TPointCase{"TouchingIsFree", {{5.0, 2.0}}, 2.0, TTrialPoint::Free, 0},
        TPointCase{"InsideByAHairOnlyTheExactTestSees",
                   {{5.0, 2.0 + Hair}},
                   2.0,
                   TTrialPoint::Overlapped,
                   0},
        TPointCase{"ClearForCertain", {{5.0, 2.0}}, 1.0, TTrialPoint::Free, 0},
        TPointCase{"NonPositiveRhoNeverHoldsNorOverlaps", {{2.0, -1.0}}, 2.0, TTrialPoint::Free, 0},
        TPointCase{"AHolderAfterAHairStillCarries",
                   {{5.0, 2.0 + Hair}, {2.5, 1.0}},
                   2.0,
                   TTrialPoint::Held,
                   2}),
    samplegen::testing_support::RowName());

TEST(TrialPoint, TheCircleThatHeldMovesUpAPlace) {
  TFixture f({{-10.0, 1.0}, {20.0, 1.0}, {3.0, 2.0}});
  ASSERT_EQ(f.Cell, (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(f.Test(3.0).Via, 3u);
  EXPECT_EQ(f.Cell, (std::vector<std::uint32_t>{1, 3, 2}));
  EXPECT_EQ(f.Test(3.0).Via, 3u);
  EXPECT_EQ(f.Cell, (std::vector<std::uint32_t>{3, 1, 2}));
}

// Circles of radius 0 or less piled on one spot, filed in a grid in an
// order that is neither theirs by radius nor the reverse, beside ordinary
// ones: the cell lists the ordinary ones first and the faint ones by radius
// descending, and a new circle finds the faint one that overlaps it however
// many it cannot overlap come after, but not once the test has moved circles.
TEST(TrialPoint, FaintCirclesComeLastByRadiusAndStillOverlap) {
  samplegen::TCircleList list;
  list.AddCircle(1, 0.0, 0.0, 4.0);
  const std::vector<double> faint = {-1.5, 0.0, -3.0, -0.25, -2.0, -0.25, -5.5};
  int n = 2;
  for (const double R : faint) list.AddCircle(n++, 0.0, 10.0, R);
  // An ordinary circle filed in the same cell, clear of its trial points.
  list.AddCircle(n++, std::atan2(5.0, 10.0), std::hypot(10.0, 5.0), 1.0);
  samplegen::TKnownCircles known;
  known.Sync(list);
  samplegen::TCircleGrid grid;
  const double r = 1.0;
  grid.Sync(known, 4.0, K, samplegen::InitialBest);
  const auto cellAt = [&] { return grid.CellAt(10.5, 0.0); };
  const auto check = [&] {
    const std::span<std::uint32_t> cell = cellAt();
    const auto tail = std::find_if(cell.begin(), cell.end(), [](std::uint32_t e) {
      return e >= samplegen::TCircleGrid::Faint;
    });
    ASSERT_EQ(cell.end() - tail, static_cast<std::ptrdiff_t>(faint.size()));
    ASSERT_NE(std::find(cell.begin(), tail, 8u), tail) << "the ordinary circle not in the cell";
    for (auto it = tail; it != cell.end(); ++it) {
      ASSERT_GE(*it, samplegen::TCircleGrid::Faint) << "an ordinary circle among the faint";
      const std::uint32_t i = *it - samplegen::TCircleGrid::Faint;
      if (it != tail) {
        EXPECT_GE(known.R(*(it - 1) - samplegen::TCircleGrid::Faint), known.R(i));
      }
    }
  };
  check();
  std::vector<double> in2;
  for (std::size_t i = 0; i < known.Count(); ++i) {
    const double rho = known.R(i) + r;
    in2.push_back(rho * std::fabs(rho) - grid.Delta());
  }
  const auto test = [&](double x) {
    samplegen::TExactDirection exact(0.0);
    return samplegen::TestTrialPoint(known, in2.data(), r, samplegen::ExactBand * grid.Delta(), 1.0,
                                     0.0, x, 0.0, x, cellAt(), exact);
  };
  // Within 0.75 of the pile the circles of radius -0.25 (rho 0.75) and 0
  // (rho 1, circle 2) overlap; between 0.75 and 1 only circle 2.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(test(10.5).Kind, TTrialPoint::Held);
    const TTrialPoint outer = test(10.9);
    EXPECT_EQ(outer.Kind, TTrialPoint::Held);
    EXPECT_EQ(outer.Via, 2u);
    EXPECT_EQ(test(11.1).Kind, TTrialPoint::Free);
    check();
  }
}

// A cell crowded with small circles (a jittered lattice of them, a pile of
// faint ones, a few ordinary ones about it) is cut into parts for small new
// circles: at every trial point the part's test says what the exact test
// against every circle says, for radii from small to larger (which makes the
// parts anew), and after more circles come into the cell.
TEST(CrowdedCell, ItsPartsMissNoCircleThatOverlaps) {
  samplegen::TCircleList list;
  int n = 1;
  list.AddCircleAt(n++, 0.0, 0.0, 4.0);
  const auto crowd = [&](int rows, double y0) {
    for (int a = 0; a < 20; ++a) {
      for (int b = 0; b < rows; ++b) {
        const double jitter = 0.2 * std::sin(7.0 * a + 3.0 * b);
        list.AddCircleAt(n++, 30.0 + a + jitter, y0 + b - jitter,
                         0.05 + 0.2 * std::fabs(std::cos(a * b + 1.0)));
      }
    }
  };
  crowd(20, -10.0);
  for (int k = 0; k < 200; ++k) list.AddCircleAt(n++, 40.0, 0.5, -0.005 * k);
  for (const auto& [x, y] : {std::pair{26.0, 0.0}, {54.0, 2.0}, {40.0, -14.0}}) {
    list.AddCircleAt(n++, x, y, 5.0);
  }
  samplegen::TKnownCircles known;
  known.Sync(list);
  samplegen::TCircleGrid grid;
  // A large radius first, so that the grid is laid out once for all of them.
  grid.Sync(known, 8.0, K, samplegen::InitialBest);

  const auto checkAll = [&](double r) {
    SCOPED_TRACE(testing::Message() << "new radius " << r << ", " << known.Count() << " circles");
    grid.Sync(known, 8.0, K, samplegen::InitialBest);
    const std::size_t whole = grid.CellAt(40.0, 0.0).size();
    ASSERT_GE(whole, samplegen::TCircleGrid::CrowdedFrom);
    grid.Sync(known, r, K, samplegen::InitialBest);
    ASSERT_LT(grid.CellAt(40.0, 0.0).size(), whole / 2) << "not cut into parts";
    std::vector<double> in2;
    for (std::size_t i = 0; i < known.Count(); ++i) {
      const double rho = known.R(i) + r;
      in2.push_back(rho * std::fabs(rho) - grid.Delta());
    }
    std::size_t overlapped = 0, free = 0;
    for (int m = 0; m < 61; ++m) {
      const double h = -0.3 + m * 0.01;
      const samplegen::portable::TSinCos u = samplegen::portable::SinCos(h);
      for (int k = 0; k < 200; ++k) {
        const double d = 29.0 + 0.1103 * k;
        const samplegen::TPoint p = samplegen::PointAlong(u.Cos, u.Sin, d);
        bool exact = false;
        for (std::size_t i = 0; i < known.Count() && !exact; ++i) {
          const double ex = known.X(i) - p.X, ey = known.Y(i) - p.Y;
          exact = known.R(i) + r > std::sqrt(ex * ex + ey * ey);
        }
        samplegen::TExactDirection direction(h);
        const TTrialPoint got =
            samplegen::TestTrialPoint(known, in2.data(), r, samplegen::ExactBand * grid.Delta(),
                                      u.Cos, u.Sin, p.X, p.Y, d, grid.CellAt(p.X, p.Y), direction);
        ASSERT_EQ(got.Kind != TTrialPoint::Free, exact) << "direction " << h << ", distance " << d;
        ++(exact ? overlapped : free);
      }
    }
    EXPECT_GT(overlapped, 1000u);
    EXPECT_GT(free, 300u);
  };
  for (const double r : {0.02, 0.3}) checkAll(r);
  crowd(2, 10.5);
  known.Sync(list);
  checkAll(0.3);
  checkAll(1.0);
}

}  // namespace
