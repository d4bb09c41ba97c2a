// One trial point against its candidates: held for certain, overlapped only
// as the exact test tells, or free, with the circle that held it first moved
// up a place.
#include <gtest/gtest.h>

#include <ostream>

#include "support/row_name.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "generation/placement/known_circles.h"
#include "generation/placement/margins.h"
#include "generation/placement/trial_point.h"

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

}  // namespace
