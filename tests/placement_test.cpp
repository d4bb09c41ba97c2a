// The placement search's defining cases, run against both the fast placer and
// the straightforward reference: each must give exactly these doubles.
#include <gtest/gtest.h>

#include <numbers>

#include "generation/placement/fast_placer.h"
#include "generation/sampler.h"
#include "support/reference_placer.h"

namespace {

using samplegen::TCircleList;

template <typename Placer>
class FindPlaceTest : public testing::Test {
 protected:
  Placer placer;
  TCircleList list;
};

using Placers = testing::Types<samplegen::TFastPlacer, samplegen::reference::TReferencePlacer>;
TYPED_TEST_SUITE(FindPlaceTest, Placers);

TYPED_TEST(FindPlaceTest, EmptyListWinsAtTheStartAngleWithZero) {
  double angle = 9.0;
  EXPECT_EQ(this->placer.FindPlace(this->list, 0.255, 1.0, 1.25, angle), 0.0);
  EXPECT_EQ(angle, 1.25);
}

TYPED_TEST(FindPlaceTest, EqualFreeDistancesKeepTheStartAngle) {
  // Sum of radii 2 is no whole multiple of the step: 0 .. 5 steps overlap,
  // the sixth is free in every direction, so the first direction wins.
  const double step = samplegen::StepFromSlider(2, 6);
  this->list.AddCircle(1, 0, 0, 1);
  double expected = 0;
  for (int k = 0; k < 6; ++k) expected = expected + step;
  double angle = 0;
  EXPECT_EQ(this->placer.FindPlace(this->list, step, 1.0, 2.5, angle), expected);
  EXPECT_EQ(angle, 2.5);
}

TYPED_TEST(FindPlaceTest, DirectionZeroIsVisitedOnlyAfterAPositiveStartAngle) {
  // The origin circle cannot overlap (R + r < 0); a circle around (-0.5, 0)
  // with clearance 2 lets the ray along angle 0 out exactly at 1.5, a touch,
  // and every other direction later than that.
  this->list.AddCircle(1, 0, 0, -5);
  this->list.AddCircle(2, std::numbers::pi, 0.5, 1);
  double angle = 9.0;
  EXPECT_EQ(this->placer.FindPlace(this->list, 0.5, 1.0, 0.0005, angle), 1.5);
  EXPECT_EQ(angle, 0.0);
  angle = 9.0;
  EXPECT_EQ(this->placer.FindPlace(this->list, 0.5, 1.0, -0.0005, angle), 2.0);
  EXPECT_EQ(angle, -0.0005);
}

TYPED_TEST(FindPlaceTest, NoDirectionBelow400LeavesTheAngleAsItWas) {
  this->list.AddCircle(1, 0, 0, 500);
  double angle = 1.75;
  EXPECT_EQ(this->placer.FindPlace(this->list, 0.5, 1.0, 0.3, angle), 400.0);
  EXPECT_EQ(angle, 1.75);
}

TYPED_TEST(FindPlaceTest, AFreeDistanceOfExactly400DoesNotWin) {
  // Clearance 400 from the origin: the trial point 800 steps of 0.5 out is
  // free in every direction, but only a distance below 400 wins.
  this->list.AddCircle(1, 0, 0, 399);
  double angle = 1.75;
  EXPECT_EQ(this->placer.FindPlace(this->list, 0.5, 1.0, 0.3, angle), 400.0);
  EXPECT_EQ(angle, 1.75);
}

TYPED_TEST(FindPlaceTest, CancellingRadiiFindTheOriginFree) {
  this->list.AddCircle(1, 0, 0, 0.5);
  this->list.AddCircle(2, 0.7, 1.0, 0.25);
  double angle = 0;
  EXPECT_EQ(this->placer.FindPlace(this->list, 0.01, -0.5, 3.0, angle), 0.0);
  EXPECT_EQ(angle, 3.0);
}

TYPED_TEST(FindPlaceTest, NewCircleLandsInTheGapNearestTheOrigin) {
  // Unit circles at (0, 0) and (2, 0); a new unit circle must keep 2 from both
  // centres. At 2 from the origin, 2 from (2, 0) needs cos h <= 1/2, so the
  // nearest spot is the first trial distance not below 2 along the first
  // direction at or past pi / 3 (the sweep from 0 meets it before -pi / 3).
  this->list.AddCircle(1, 0, 0, 1);
  this->list.AddCircle(2, 0, 2, 1);
  double distance = 0;  // 0.01 added 200 times: just above 2
  for (int k = 0; k < 200; ++k) distance = distance + 0.01;
  ASSERT_GE(distance, 2.0);
  double first = 0;  // the first direction the sweep visits at or past pi / 3
  while (first < std::numbers::pi / 3) first = first + 0.01;
  double angle = 0;
  EXPECT_EQ(this->placer.FindPlace(this->list, 0.01, 1.0, 0.0, angle), distance);
  EXPECT_EQ(angle, first);
}

// A list emptied and filled again with as many circles, but others, is a new
// list to a placer that kept the old one; so is a list that grew after that.
TYPED_TEST(FindPlaceTest, AListClearedAndRefilledIsSeenAfresh) {
  auto fill = [&](double R) {
    this->list.ClearCircles();
    this->list.AddCircle(1, 0.0, 0.0, R);
    this->list.AddCircle(2, 0.0, R + 1.0, 1.0);
  };
  double angle = 0.0;
  fill(1.0);
  EXPECT_EQ(this->placer.FindPlace(this->list, 0.5, 1.0, 0.0, angle), 2.0);
  fill(2.0);
  EXPECT_EQ(this->placer.FindPlace(this->list, 0.5, 1.0, 0.0, angle), 3.0);
  this->list.AddCircle(3, 0.0, 3.0, 0.5);
  EXPECT_EQ(this->placer.FindPlace(this->list, 0.5, 1.0, 0.0, angle), 3.0);
  EXPECT_EQ(angle, 0.5 + 0.5);
}

// Beyond the window's sizes a sweep has no limit: a free spot past 400 wins.
TYPED_TEST(FindPlaceTest, WithoutALimitTheNearestFreeSpotWinsHoweverFar) {
  this->list.AddCircle(1, 0.0, 0.0, 500.0);
  double angle = 0.0;
  EXPECT_EQ(this->placer.FindPlace(this->list, 0.5, 1.0, 0.3, angle, samplegen::NoLimit), 501.0);
  EXPECT_EQ(angle, 0.3);
  EXPECT_EQ(this->placer.FindPlace(this->list, 0.5, 1.0, 0.3, angle), 400.0);
}

// The window's start binds only past 400: the last trial distance below it,
// when free, still wins.
TYPED_TEST(FindPlaceTest, AFreeDistanceJustBelowFourHundredWins) {
  const double step = samplegen::StepFromSlider(3, 6);
  this->list.AddCircle(1, 0.0, 0.0, 398.8);
  double expected = 0;
  while (!(expected >= 398.8 + 1.0)) expected = expected + step;
  ASSERT_LT(expected, 400.0) << "the fixture needs a free distance below 400";
  double angle = 9.0;
  EXPECT_EQ(this->placer.FindPlace(this->list, step, 1.0, 0.7, angle), expected);
  EXPECT_EQ(angle, 0.7);
}

TEST(FreeDistance, ZeroOnAnEmptyListAndAccumulatedStepsOtherwise) {
  TCircleList list;
  EXPECT_EQ(samplegen::reference::FreeDistance(list, 0.5, 1.0, 1.0), 0.0);
  list.AddCircle(1, 0, 0, 1);
  // 0.1 accumulated 21 times is not 21 * 0.1: the march must add.
  double expected = 0;
  for (int k = 0; k < 21; ++k) expected = expected + 0.1;
  EXPECT_EQ(samplegen::reference::FreeDistance(list, 0.1, 0.4, 1.05), expected);
}

}  // namespace
