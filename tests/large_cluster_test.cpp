// Clusters of thousands of circles, placed by the fast placer without a
// limit, against the straightforward reference. The reference costs about N^2
// a circle, so it is asked about chosen circles only: each is searched again
// on the same circles that came before it, and must get the same distance
// and angle, bit for bit.
#include <gtest/gtest.h>

#include <ostream>

#include "support/row_name.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "generation/placement/fast_placer.h"
#include "generation/sampler.h"
#include "support/reference_placer.h"

namespace {

using samplegen::TPlacement;

// How a row's radii come: normal, as the tool draws them, or a given list.
struct TClusterCase {
  const char* Name;
  int Position;
  std::uint32_t Seed;
  int N;
  double Mean;  // normal radii, when Given is empty
  double Variance;
  std::function<double(int)> Given;  // the radius of circle i (from 0)
  int Every;                         // check every Every-th circle, and the last
  friend void PrintTo(const TClusterCase& c, std::ostream* os) { *os << c.Name; }
};

std::vector<TPlacement> PlaceFast(const TClusterCase& c) {
  samplegen::TFastPlacer fast;
  samplegen::TRandomStream random(c.Seed);
  samplegen::TSampler sampler(fast, random);
  sampler.Step = samplegen::StepFromSlider(c.Position, samplegen::AccuracyMax);
  sampler.Limit = samplegen::NoLimit;  // as every sample outside the window
  std::vector<TPlacement> placed;
  samplegen::TSampleHooks hooks;
  hooks.Placed = [&](const TPlacement& p) { placed.push_back(p); };
  if (c.Given) {
    std::vector<double> radii;
    for (int i = 0; i < c.N; ++i) radii.push_back(c.Given(i));
    sampler.PlaceRadii(radii, hooks);
  } else {
    sampler.PlaceSample(c.N, c.Mean, c.Variance, hooks);
  }
  return placed;
}

void ExpectReferenceAtCheckpoints(const TClusterCase& c) {
  const std::vector<TPlacement> placed = PlaceFast(c);
  ASSERT_EQ(placed.size(), static_cast<std::size_t>(c.N));
  const double step = samplegen::StepFromSlider(c.Position, samplegen::AccuracyMax);
  samplegen::TCircleList before;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const TPlacement& p = placed[i];
    if ((i + 1) % static_cast<std::size_t>(c.Every) == 0 || i + 1 == placed.size()) {
      SCOPED_TRACE(testing::Message() << "circle " << i + 1);
      double angle = 0.0;
      const double d = samplegen::reference::FindPlace(before, step, p.Radius, p.StartAngle, angle,
                                                       samplegen::NoLimit);
      ASSERT_EQ(std::bit_cast<std::uint64_t>(d), std::bit_cast<std::uint64_t>(p.BestDistance))
          << d << " vs " << p.BestDistance;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(angle), std::bit_cast<std::uint64_t>(p.BestAngle));
    }
    before.AddCircle(p.Index, p.BestAngle, p.BestDistance, p.Radius);
  }
}

class LargeCluster : public testing::TestWithParam<TClusterCase> {};
TEST_P(LargeCluster, ChosenCirclesGetTheReferenceDoubles) {
  ExpectReferenceAtCheckpoints(GetParam());
}

// A radius of 20: a start of 400 would bind from a few hundred circles on
// (as it does from about 3500 circles of mean 5 and variance 5).
double Twenty(int) { return 20.0; }
// Zero and negative radii among the rest, in a fixed pattern.
double Mixed(int i) {
  constexpr double Pattern[] = {3.0, 0.0, -1.0, 5.0, 0.5, -4.0, 12.0, 0.01, 2.5};
  return Pattern[i % 9];
}

INSTANTIATE_TEST_SUITE_P(Rows, LargeCluster,
                         testing::Values(TClusterCase{"Normal4000", 3, 42, 4000, 5.0, 5.0, {}, 500},
                                         TClusterCase{
                                             "FineNormal800", 6, 7, 800, 2.0, 0.5, {}, 400},
                                         TClusterCase{"GivenTwenty", 0, 11, 700, 0, 0, Twenty, 100},
                                         TClusterCase{"GivenMixed", 2, 5, 1500, 0, 0, Mixed, 300}),
                         samplegen::testing_support::RowName());

// Larger clusters, up to five times the size where 400 binds for the tool's
// largest radii; minutes of reference time, run as its own labelled test.
class LongLargeCluster : public testing::TestWithParam<TClusterCase> {};
TEST_P(LongLargeCluster, DISABLED_ChosenCirclesGetTheReferenceDoubles) {
  ExpectReferenceAtCheckpoints(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LongLargeCluster,
    testing::Values(TClusterCase{"Normal20000", 3, 42, 20000, 5.0, 5.0, {}, 2500},
                    TClusterCase{"FineNormal5000", 5, 9, 5000, 5.0, 5.0, {}, 1250},
                    TClusterCase{"GivenMixed20000", 1, 8, 20000, 0, 0, Mixed, 5000}),
    samplegen::testing_support::RowName());

// Beyond the window's size the circles must land on free spots however far
// out: with radius 20 the cluster passes 400 and no two circles overlap.
TEST(NoLimit, ALargeClusterPassesFourHundredWithoutOverlaps) {
  const TClusterCase c{"Twenty", 0, 3, 500, 0, 0, Twenty, 1};
  const std::vector<TPlacement> placed = PlaceFast(c);
  samplegen::TCircleList list;
  double farthest = 0.0;
  for (const TPlacement& p : placed) {
    list.AddCircle(p.Index, p.BestAngle, p.BestDistance, p.Radius);
    const samplegen::TCircle* last = list.Tail();
    std::size_t n = 0;
    for (const samplegen::TCircle* k = list.Head(); k != last; k = k->Next, ++n) {
      ASSERT_LE(k->R + last->R, std::hypot(k->X - last->X, k->Y - last->Y) * (1 + 1e-12))
          << "circle " << p.Index << " overlaps circle " << n + 1;
    }
    farthest = std::max(farthest, p.BestDistance);
  }
  EXPECT_GT(farthest, 400.0);
}

}  // namespace
