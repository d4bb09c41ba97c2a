#include <gtest/gtest.h>

#include <ostream>

#include "support/circles_of.h"
#include "support/row_name.h"

#include <cmath>
#include <vector>

#include "generation/placement/fast_placer.h"
#include "generation/portable_math.h"
#include "generation/sampler.h"

namespace {

using samplegen::TCircle;
using samplegen::TPlacement;
using samplegen::TSampleHooks;

class SamplerTest : public testing::Test {
 protected:
  samplegen::TFastPlacer placer;
  samplegen::TRandomStream random{12345};
  samplegen::TSampler sampler{placer, random};

  void SetUp() override { sampler.Step = samplegen::StepFromSlider(3, 6); }

  std::vector<const TCircle*> Circles() const {
    return samplegen::testing_support::CirclesOf(sampler.CircleList);
  }
};

TEST(StepFromSlider, EveryPositionGetsTheDoubleNearestTheExactValue) {
  // (300 - 49 p) / 600 rounded once, worked out apart from the code with
  // exact fractions. The formula in plain doubles rounds three times and
  // gives ...7778p-4 at position 5, as a long double path does on a machine
  // whose long double is a double.
  constexpr double Nearest[] = {0x1.0000000000000p-1, 0x1.ac5f92c5f92c6p-2, 0x1.58bf258bf258cp-2,
                                0x1.051eb851eb852p-2, 0x1.62fc962fc9630p-3, 0x1.7777777777777p-4,
                                0x1.47ae147ae147bp-7};
  for (int position = 0; position <= 6; ++position) {
    EXPECT_EQ(samplegen::StepFromSlider(position, 6), Nearest[position]) << "position " << position;
  }
  EXPECT_EQ(samplegen::StepFromSlider(6, 6), 0.01);
}

TEST_F(SamplerTest, OneCircleSitsAtTheOriginWithAFreshNormalRadius) {
  // Worked out apart from the code: the Mersenne twister seeded with 12345
  // gives 3992670690, 3823185381 and 1358822685 first, so U = 3992670690 / 2^32,
  // U1 = 1 - 3823185381 / 2^32 and U2 = 1358822685 / 2^32; then
  // R = sqrt(0.5) sqrt(-2 ln U1) cos(2 pi U2) + 2 = 1.39800709171995... and
  // the start angle 2 pi U - 0.001 = 5.83995013696108..., in doubles.
  std::vector<TPlacement> placed;
  TSampleHooks hooks;
  hooks.Placed = [&](const TPlacement& p) { placed.push_back(p); };
  sampler.PlaceSample(1, 2.0, 0.5, hooks);
  const auto c = Circles();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0]->X, 0.0);
  EXPECT_EQ(c[0]->Y, 0.0);
  EXPECT_EQ(c[0]->R, 0x1.65e3caf28365dp+0);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].StartAngle, 0x1.75c1be3821306p+2);
  EXPECT_EQ(placed[0].Radius, c[0]->R);
}

TEST_F(SamplerTest, ZeroVarianceGivesEveryRadiusTheMeanExactly) {
  sampler.PlaceSample(20, 1.37, 0.0, {});
  const auto c = Circles();
  ASSERT_EQ(c.size(), 20u);
  for (const TCircle* circle : c) EXPECT_EQ(circle->R, 1.37);
}

TEST_F(SamplerTest, YieldComesBeforeProgressForEveryCircle) {
  std::vector<int> events;  // 0 for a yield, i for progress i
  TSampleHooks hooks;
  hooks.Yield = [&] { events.push_back(0); };
  hooks.Progress = [&](int i) { events.push_back(i); };
  sampler.PlaceSample(4, 2.0, 0.5, hooks);
  EXPECT_EQ(events, (std::vector<int>{0, 1, 0, 2, 0, 3, 0, 4}));
}

class StopDuringYield : public SamplerTest, public testing::WithParamInterface<int> {};

TEST_P(StopDuringYield, TheCircleWhoseYieldSawStopIsStillPlaced) {
  const int k = GetParam();
  int yields = 0;
  TSampleHooks hooks;
  hooks.Yield = [&] {
    if (++yields == k) sampler.StopRequested = true;
  };
  sampler.PlaceSample(10, 2.0, 0.5, hooks);
  EXPECT_EQ(Circles().size(), static_cast<std::size_t>(k));
  EXPECT_EQ(yields, k);
  EXPECT_TRUE(sampler.StopRequested);
}

INSTANTIATE_TEST_SUITE_P(Circles, StopDuringYield, testing::Values(1, 4, 10));

TEST_F(SamplerTest, AStopRequestedBeforehandPlacesNothing) {
  sampler.StopRequested = true;
  sampler.PlaceSample(10, 2.0, 0.5, {});
  EXPECT_TRUE(sampler.CircleList.Empty());
}

TEST_F(SamplerTest, ListEmptiedDuringAYieldRestartsAtTheOrigin) {
  int yields = 0;
  TSampleHooks hooks;
  hooks.Yield = [&] {
    if (++yields == 3) sampler.CircleList.ClearCircles();
  };
  sampler.PlaceSample(6, 2.0, 0.5, hooks);
  const auto c = Circles();
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0]->Num, 1);
  EXPECT_EQ(c[0]->X, 0.0);
  EXPECT_EQ(c[1]->Num, 4);
}

struct TInvariantCase {
  const char* Name;
  int Position;
  double Mean;
  double Variance;
  friend void PrintTo(const TInvariantCase& c, std::ostream* os) { *os << c.Name; }
};

class PlacementInvariant : public SamplerTest,
                           public testing::WithParamInterface<TInvariantCase> {};

// With positive radii no two circles overlap (touching allowed), and every
// stored centre is the trial point of the winning direction and distance.
TEST_P(PlacementInvariant, CirclesDoNotOverlapAndSitWhereTheMarchFoundThemFree) {
  const TInvariantCase& p = GetParam();
  sampler.Step = samplegen::StepFromSlider(p.Position, 6);
  for (std::uint32_t seed = 1; seed <= 25; ++seed) {
    random.Seed(seed);
    sampler.CircleList.ClearCircles();
    std::vector<TPlacement> placed;
    TSampleHooks hooks;
    hooks.Placed = [&](const TPlacement& pl) { placed.push_back(pl); };
    sampler.PlaceSample(40, p.Mean, p.Variance, hooks);
    const auto c = Circles();
    ASSERT_EQ(c.size(), 40u);
    for (std::size_t i = 1; i < c.size(); ++i) {
      if (c[i]->R <= 0) continue;
      const samplegen::TPoint at = samplegen::PointAlong(
          samplegen::portable::Cos(placed[i].BestAngle), samplegen::portable::Sin(placed[i].BestAngle),
          placed[i].BestDistance);
      EXPECT_EQ(c[i]->X, at.X);
      EXPECT_EQ(c[i]->Y, at.Y);
      for (std::size_t j = 0; j < i; ++j) {
        const double dx = c[j]->X - c[i]->X;
        const double dy = c[j]->Y - c[i]->Y;
        ASSERT_FALSE(c[j]->R + c[i]->R > std::sqrt(dx * dx + dy * dy))
            << "seed " << seed << ": circles " << j << " and " << i << " overlap";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, PlacementInvariant,
                         testing::Values(TInvariantCase{"Coarse", 0, 2.0, 0.5},
                                         TInvariantCase{"Default", 3, 2.0, 0.5},
                                         TInvariantCase{"FineWide", 6, 1.0, 0.1},
                                         TInvariantCase{"ExactTouches", 0, 1.0, 0.0}),
                         samplegen::testing_support::RowName());

}  // namespace

namespace {

// At the window's ranges no cluster reaches 400, so its start from 400 and
// no limit at all place the same circles: the batch and the library, which
// search without the limit, give the window's samples.
TEST(SamplerLimit, TheWindowsStartNeverBindsAtItsRanges) {
  struct TRange {
    double Mean, Variance;
  };
  for (const TRange r : {TRange{5, 5}, TRange{0.01, 5}, TRange{5, 0}}) {
    for (int position = 0; position <= 6; ++position) {
      samplegen::TFastPlacer placer;
      const auto seed = static_cast<std::uint32_t>(100 + position);
      samplegen::TRandomStream a(seed), b(seed);
      samplegen::TSampler window(placer, a), unlimited(placer, b);
      window.Step = unlimited.Step = samplegen::StepFromSlider(position, 6);
      unlimited.Limit = samplegen::NoLimit;
      for (int s = 0; s < 3; ++s) {
        window.CircleList.ClearCircles();
        unlimited.CircleList.ClearCircles();
        window.PlaceSample(80, r.Mean, r.Variance, {});
        unlimited.PlaceSample(80, r.Mean, r.Variance, {});
        const auto w = samplegen::testing_support::CirclesOf(window.CircleList);
        const auto u = samplegen::testing_support::CirclesOf(unlimited.CircleList);
        ASSERT_EQ(w.size(), u.size());
        for (std::size_t i = 0; i < w.size(); ++i) {
          ASSERT_EQ(w[i]->X, u[i]->X) << "position " << position << ", circle " << i + 1;
          ASSERT_EQ(w[i]->Y, u[i]->Y) << "position " << position << ", circle " << i + 1;
        }
      }
    }
  }
}

}  // namespace
