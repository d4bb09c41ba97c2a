/*
 * Builds short linked lists of circles and checks what an insertion stores, what clearing resets
 * and when a trial circle counts as overlapping. AddCircle takes a number, an angle, a distance
 * from the origin and a radius, but how it uses them depends on whether the list is empty. The
 * overlap tests rely on this to put their first circle at the origin.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "support/row_name.h"

#include <numbers>
#include <vector>

#include "generation/circle_list.h"
#include "support/circles_of.h"

using samplegen::TCircle;
using samplegen::TCircleList;

using samplegen::testing_support::CirclesOf;

// Number, angle and distance are dropped: 7 becomes 1 and the centre is (0, 0). The radius is
// kept, even when negative.
TEST(AddCircle, FirstCircleGoesToTheOriginWhateverItIsGiven) {
  TCircleList list;
  list.AddCircle(7, 1.0, 3.0, -0.25);
  const auto r = CirclesOf(list);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0]->Num, 1);
  EXPECT_EQ(r[0]->X, 0.0);
  EXPECT_EQ(r[0]->Y, 0.0);
  EXPECT_EQ(r[0]->R, -0.25);
  EXPECT_EQ(r[0]->Next, nullptr);
}

TEST(AddCircle, LaterCirclesGoAlongTheAngleAsTheLastRecord) {
  TCircleList list;
  list.AddCircle(1, 0, 0, 1);
  list.AddCircle(2, std::numbers::pi / 2, 3, 1);
  list.AddCircle(5, 0, 2, 1);
  list.AddCircle(261, 0, 1, 0.5);  // only the low 8 bits are kept
  const auto r = CirclesOf(list);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[1]->Y, 3.0);
  EXPECT_EQ(r[2]->Num, 5);
  EXPECT_EQ(r[2]->X, 2.0);
  EXPECT_EQ(r[2]->Y, 0.0);
  EXPECT_EQ(r[2]->R, 1.0);
  // 261 is 256 + 5, so 5 is stored and two circles now share a number.
  EXPECT_EQ(r[3]->Num, 5);
}

TEST(ClearCircles, EmptiesTheListSoTheNextCircleIsTheFirstAgain) {
  TCircleList list;
  list.ClearCircles();  // nothing to do on an empty list
  list.AddCircle(1, 0, 0, 1);
  list.AddCircle(2, 0, 2, 1);
  list.ClearCircles();
  EXPECT_TRUE(list.Empty());
  list.AddCircle(9, 1, 5, 2);
  ASSERT_EQ(CirclesOf(list).size(), 1u);
  EXPECT_EQ(list.Head()->X, 0.0);
  EXPECT_EQ(list.Head()->Num, 1);
}

struct TOverlapCase {
  const char* Name;
  double X, Y, R;
  bool Expected;
  friend void PrintTo(const TOverlapCase& c, std::ostream* os) { *os << c.Name; }
};

class OverlapsTest : public testing::TestWithParam<TOverlapCase> {};

TEST_P(OverlapsTest, StrictAgainstUnitCircleAtOrigin) {
  TCircleList list;
  list.AddCircle(1, 0, 0, 1);
  const TOverlapCase& c = GetParam();
  EXPECT_EQ(samplegen::Overlaps(list, c.X, c.Y, c.R), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, OverlapsTest,
                         testing::Values(TOverlapCase{"Touching", 2, 0, 1, false},
                                         TOverlapCase{"JustInside", 1.999, 0, 1, true},
                                         TOverlapCase{"FarAway", 0, -5, 1, false},
                                         TOverlapCase{"NegativeShrinksClearance", 0.5, 0, -0.4,
                                                      true},
                                         TOverlapCase{"RadiiCancel", 0, 0, -1, false},
                                         TOverlapCase{"RadiiMoreThanCancel", 0, 0, -1.5, false}),
                         samplegen::testing_support::RowName());

TEST(Overlaps, StopsAtAnyOverlappingCircleOfTheList) {
  TCircleList list;
  list.AddCircle(1, 0, 0, 1);
  list.AddCircle(2, 0, 10, 1);
  // Only the second circle, at (10, 0), is in reach: 1 + 0.5 > 1. The point (5, 0) is 5 away from
  // both.
  EXPECT_TRUE(samplegen::Overlaps(list, 11, 0, 0.5));
  EXPECT_FALSE(samplegen::Overlaps(list, 5, 0, 0.5));
}
