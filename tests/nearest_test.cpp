// The continuous rule's engine against the straightforward search on fresh
// samples: every centre the same double, bit for bit; and the rule itself on
// arrangements whose answer is known.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

#include "generation/placement/nearest/arc_bound.h"
#include "generation/placement/nearest/nearest_engine.h"
#include "generation/placement/nearest/neighbours.h"
#include "generation/placement/nearest/quad_heap.h"
#include "generation/placement/nearest/shelves.h"
#include "generation/sampler.h"
#include "support/nearest_reference.h"
#include "support/row_name.h"

namespace {

using samplegen::nearest::TDisc;

struct TSampleCase {
  const char* Name;
  int N;  // normal radii when Radii is empty
  double Mean;
  double Variance;
  std::vector<double> Radii;
  std::uint32_t FirstSeed;
  int Seeds;
  friend void PrintTo(const TSampleCase& c, std::ostream* os) { *os << c.Name; }
};

std::vector<TDisc> Place(samplegen::TNearestPlacer& placer, const TSampleCase& c,
                         std::uint32_t seed) {
  samplegen::TRandomStream random(seed);
  samplegen::TSampler sampler(placer, random);
  sampler.PlaceEither(c.Radii, c.N, c.Mean, c.Variance, {});
  std::vector<TDisc> out;
  for (const samplegen::TCircle& k : sampler.CircleList) out.push_back({k.X, k.Y, k.R});
  return out;
}

// A list of n radii cycling through `pattern`.
std::vector<double> Cycle(std::vector<double> pattern, int n) {
  std::vector<double> out;
  for (int i = 0; i < n; ++i) out.push_back(pattern[static_cast<std::size_t>(i) % pattern.size()]);
  return out;
}

class NearestAgainstReference : public ::testing::TestWithParam<TSampleCase> {};

TEST_P(NearestAgainstReference, EveryCentreIsTheSameDouble) {
  const TSampleCase& c = GetParam();
  for (std::uint32_t seed = c.FirstSeed; seed < c.FirstSeed + static_cast<std::uint32_t>(c.Seeds);
       ++seed) {
    samplegen::nearest::TNearestEngine engine;
    samplegen::reference::TNearestReference reference;
    const std::vector<TDisc> e = Place(engine, c, seed);
    const std::vector<TDisc> r = Place(reference, c, seed);
    ASSERT_EQ(e.size(), r.size());
    for (std::size_t i = 0; i < e.size(); ++i) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(e[i].X), std::bit_cast<std::uint64_t>(r[i].X))
          << "seed " << seed << " circle " << i + 1 << ": " << e[i].X << " vs " << r[i].X;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(e[i].Y), std::bit_cast<std::uint64_t>(r[i].Y))
          << "seed " << seed << " circle " << i + 1 << ": " << e[i].Y << " vs " << r[i].Y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, NearestAgainstReference,
    ::testing::
        Values(TSampleCase{"Default80", 80, 2.0, 0.5, {}, 1, 4},
               TSampleCase{"Mean5Variance5", 150, 5.0, 5.0, {}, 11, 3},
               TSampleCase{"Mean5Variance5Large", 600, 5.0, 5.0, {}, 21, 1},
               TSampleCase{"ManyBelowZero", 300, 0.5, 5.0, {}, 31, 2},
               TSampleCase{"EqualRadii", 0, 0.0, 0.0, Cycle({1.0}, 120), 1, 1},
               TSampleCase{"ZeroAndNegative", 0, 0.0, 0.0,
                           Cycle({2.0, 0.0, -1.0, 3.0, -5.0, 0.5}, 120), 1, 1},
               TSampleCase{"VeryMixed", 0, 0.0, 0.0,
                           Cycle({0.01, 20.0, 1.0, 0.3, 7.0, 0.05, 2.5, 0.0, 12.0, -0.2}, 140), 1,
                           1},
               TSampleCase{"VeryMixedLarge", 0, 0.0, 0.0,
                           Cycle({0.01, 20.0, 1.0, 0.3, 7.0, 0.05, 2.5, 0.0, 12.0, -0.2, 3.3, 0.6,
                                  -4.0, 0.02, 9.0},
                                 600),
                           1, 1},
               TSampleCase{
                   "SmallAfterLarge", 0,
                   0.0,
                   0.0,
                   [] {
                     std::vector<double> v = Cycle({4.0, 5.0, 6.0}, 60);
                     for (double s : Cycle({0.3, 0.1, 1.2, 0.02}, 60)) v.push_back(s);
                     return v;
                   }(),
                   1, 1},
               // The near point of the third circle, whose inflated circle
               // holds the origin, and the second's tangency with it fall on
               // one point, with zeros of opposite sign in y.
               TSampleCase{"SignedZeroTie",
                           0,
                           0.0,
                           0.0,
                           {-0x1.56a398678c58p-3, -0x1.70ef54646d497p-57, 0x1.1fae771ba6938p+2,
                            0x1.990367caf79d7p+1},
                           1,
                           1},
               // The third radius finds the second circle with no inflated
               // circle at all; the fourth goes to that circle's near point.
               TSampleCase{"NoInflatedCircleYet", 0, 0.0, 0.0, {0.34, 1e-17, -1e-17, 1e-17}, 1, 1},
               // The fourth radius finds the third circle with no inflated
               // circle; the fifth, a little larger at the same level, finds
               // it with one, and the answer on it.
               TSampleCase{
                   "NoInflatedCircleThenOne", 0, 0.0, 0.0, {0.5, 0.0, 3e-17, -3e-17, -1e-17}, 1, 1},
               // A circle of the least denormal radius on the fourth one's
               // near point: the last radius has three candidates there, a
               // few ulps apart at one distance, told apart by angle.
               TSampleCase{"NearlyOnePoint",
                           0,
                           0.0,
                           0.0,
                           {0x1.2c3c4a6cf063dp+1, 0x1.80b065de46d5ap+0, 0x1.68155d313d5d2p+2,
                            0x1.31aa8c25df538p-3, 0x0.0000000000001p-1022, 0.0},
                           1,
                           1}),
    samplegen::testing_support::RowName());

// The order is total on the bits: of two points that differ only in the
// sign of a zero coordinate, one comes first, whichever is asked about
// first, so the winner does not depend on the order of looking.
TEST(NearestRule, OrderTellsZerosOfEitherSignApart) {
  using samplegen::nearest::SpotAt;
  using samplegen::nearest::TSpot;
  const struct {
    const char* Name;
    TSpot Plus, Minus;
  } rows[] = {
      {"negative x axis", SpotAt(-3.0, 0.0), SpotAt(-3.0, -0.0)},
      {"positive x axis", SpotAt(3.0, 0.0), SpotAt(3.0, -0.0)},
      {"positive y axis", SpotAt(0.0, 2.0), SpotAt(-0.0, 2.0)},
      {"negative y axis", SpotAt(0.0, -2.0), SpotAt(-0.0, -2.0)},
  };
  for (const auto& row : rows) {
    EXPECT_TRUE(samplegen::nearest::Before(row.Plus, row.Minus)) << row.Name;
    EXPECT_FALSE(samplegen::nearest::Before(row.Minus, row.Plus)) << row.Name;
  }
}

// The shelves give the least front over any run of shelves as they change:
// asked again after each pop and push (the answer is kept between them), in
// step with a plain model of sorted lists.
TEST(Shelves, GiveTheLeastFrontOfAnyRun) {
  struct TItem {
    double Key;
  };
  struct TFirst {
    bool operator()(const TItem& a, const TItem& b) const { return a.Key < b.Key; }
  };
  constexpr std::size_t Count = 8;
  samplegen::nearest::TShelves<TItem, TFirst, Count> shelves;
  std::array<std::vector<double>, Count> model;  // each kept sorted
  auto push = [&](std::size_t b, double key) {
    shelves.Push(b, {key});
    model[b].insert(std::upper_bound(model[b].begin(), model[b].end(), key), key);
  };
  auto least = [&](std::size_t lo, std::size_t hi) {
    double key = INFINITY;
    for (std::size_t b = lo; b < hi; ++b) {
      if (!model[b].empty()) key = std::min(key, model[b].front());
    }
    return key;
  };
  const std::pair<std::size_t, std::size_t> runs[] = {{0, 8}, {3, 8}, {0, 4}, {5, 6}, {2, 2}};
  auto check = [&](const char* when) {
    for (const auto& [lo, hi] : runs) {
      const std::size_t b = shelves.First(lo, hi);
      const double key = least(lo, hi);
      if (key == INFINITY) {
        EXPECT_EQ(b, shelves.None) << when << " [" << lo << ", " << hi << ")";
      } else {
        ASSERT_TRUE(b >= lo && b < hi) << when << " [" << lo << ", " << hi << ")";
        EXPECT_EQ(shelves.Front(b).Key, key) << when << " [" << lo << ", " << hi << ")";
      }
    }
  };
  check("empty");
  for (int i = 0; i < 40; ++i) push(static_cast<std::size_t>(i * 5 % 7), (i * 37 % 29) * 0.5);
  check("filled");
  // Take the least of the whole set, and of the upper shelves, in turn,
  // with now and then a new entry below the fronts.
  for (int i = 0; i < 38; ++i) {
    const std::size_t lo = i % 2 == 0 ? 0 : 3;
    const std::size_t b = shelves.First(lo, Count);
    if (b == shelves.None) continue;
    shelves.Pop(b);
    model[b].erase(model[b].begin());
    // The same run first, whose answer was kept before the pop.
    const std::size_t next = shelves.First(lo, Count);
    if (least(lo, Count) == INFINITY) {
      EXPECT_EQ(next, shelves.None) << "again " << i;
    } else {
      ASSERT_NE(next, shelves.None) << "again " << i;
      EXPECT_EQ(shelves.Front(next).Key, least(lo, Count)) << "again " << i;
    }
    check("after a pop");
    if (i % 5 == 0) {
      push(static_cast<std::size_t>(i % 8), -1.0 - i);
      check("after a push");
    }
  }
  // Down to the last entry, and none.
  for (std::size_t b = shelves.First(0, Count); b != shelves.None; b = shelves.First(0, Count)) {
    shelves.Pop(b);
    model[b].erase(model[b].begin());
    check("emptying");
  }
  shelves.Clear();
  for (auto& m : model) m.clear();
  check("cleared");
}

// Whether a bound rises with the radius: the distance from the origin of the
// point at the run's nearer end grows with the radius exactly when that
// radius reaches |C| cos(turn) (for a circle around the origin, always).
TEST(ArcBound, TellsBoundsThatRiseWithTheRadius) {
  using samplegen::nearest::TArcBound;
  using samplegen::nearest::TRunEnds;
  const TRunEnds open;
  auto run = [](float lo, float hi) { return TRunEnds{lo, hi, 1, 2}; };
  const struct {
    const char* Name;
    TDisc Disc;
    double Rho;
    TRunEnds Ends;
    bool Rises;
  } rows[] = {
      {"near point open", {10.0, 0.0, 1.0}, 2.0, open, false},
      {"circle around the origin", {0.0, 0.0, 1.0}, 2.0, open, true},
      {"inflated circle holds the origin", {1.0, 0.0, 1.0}, 3.0, open, true},
      {"run past a quarter turn", {10.0, 0.0, 1.0}, 2.0, run(1.2f, 1.5f), true},
      {"run short of it", {10.0, 0.0, 1.0}, 2.0, run(0.5f, 0.9f), false},
      {"the nearer end decides", {0.0, 10.0, 1.0}, 2.0, run(1.5f, 0.5f), false},
      // cos = rho / |C| = 0.2 at a turn of 0.8305.
      {"just past the turning point", {10.0, 0.0, 1.0}, 2.0, run(0.84f, 0.84f), true},
      {"just short of it", {10.0, 0.0, 1.0}, 2.0, run(0.82f, 0.82f), false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(TArcBound::Rises(row.Disc, row.Rho, row.Ends), row.Rises) << row.Name;
  }
}

// Lists interleaved in one pool keep their own items in order, across
// blocks and chunks, up to their room; a full one keeps what it had.
TEST(Neighbours, KeepEachListInOrder) {
  samplegen::nearest::TNeighbours lists;
  constexpr std::uint32_t Lists = 8000;
  for (std::uint32_t i = 0; i < Lists; ++i) lists.AddList();
  std::vector<std::vector<std::uint32_t>> model(Lists);
  // List i takes i % 70 items, one round at a time, so that the blocks of
  // the lists alternate and run over more than one chunk.
  for (std::uint32_t round = 0; round < 70; ++round) {
    for (std::uint32_t i = 0; i < Lists; ++i) {
      if (round < i % 70) {
        lists.Append(i, round * Lists + i);
        model[i].push_back(round * Lists + i);
      }
    }
  }
  for (const std::uint32_t i : {0u, 1u, 14u, 15u, 16u, 59u, 60u, 61u, 69u, 7999u}) {
    std::vector<std::uint32_t> seen;
    lists.Any(i, [&](std::uint32_t item) {
      seen.push_back(item);
      return false;
    });
    const std::size_t room = 60;
    const bool full = model[i].size() > room;
    EXPECT_EQ(lists.Full(i), full) << i;
    if (full) model[i].resize(room);
    EXPECT_EQ(seen, model[i]) << i;
  }
  // A visit that answers true stops the walk there.
  int visits = 0;
  EXPECT_TRUE(lists.Any(20, [&](std::uint32_t item) {
    ++visits;
    return item == 2 * Lists + 20;
  }));
  EXPECT_EQ(visits, 3);
}

// The turn between two directions, in exact arithmetic: rounded, the cross
// product misses the turns of points a few ulps apart, and can order three
// of them in a cycle.
TEST(NearestRule, TurnsAreExact) {
  using samplegen::nearest::SpotAt;
  using samplegen::nearest::TSpot;
  const double e = 0x1p-52;
  const struct {
    const char* Name;
    TSpot P, Q;
    int Turn;
  } rows[] = {
      {"a quarter turn", SpotAt(1.0, 0.0), SpotAt(0.0, 1.0), 1},
      {"back", SpotAt(0.0, 1.0), SpotAt(1.0, 0.0), -1},
      {"one direction", SpotAt(1.5, 3.0), SpotAt(0.5, 1.0), 0},
      {"a turn rounding loses", SpotAt(1.0 + e, 1.0), SpotAt(1.0, 1.0 - e), -1},
      {"denormal", SpotAt(0x0.0000000000001p-1022, 1.0), SpotAt(0.0, 1.0), 1},
      {"large", SpotAt(0x1p+1000, 0x1p+1000), SpotAt(0x1p+1000, 0x1.0000000000001p+1000), 1},
      {"products of 105 and 106 bits", SpotAt(1.0, 0.75), SpotAt(1.5, 1.0), -1},
      {"a carry between the pieces", SpotAt(0x1.78833635915bdp+0, 0x1.130d84f91bf15p+0),
       SpotAt(0x1.91e180b364f46p+0, 0x1.2595c73e5d98ep+0), 1},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(samplegen::nearest::TurnFrom(row.P, row.Q), row.Turn) << row.Name;
  }
}

// Equal circles: the second touches the first at angle 0, the third the two
// of them at the smaller angle; and a hexagonal arrangement, each touching
// circle found free though the computed centre lies a few ulps inside.
TEST(NearestRule, EqualCirclesPackHexagonallyWithTheTieRule) {
  samplegen::nearest::TNearestEngine engine;
  TSampleCase c{"", 0, 0.0, 0.0, Cycle({1.0}, 19), 1, 1};
  const std::vector<TDisc> d = Place(engine, c, 7);
  EXPECT_EQ(d[1].X, 2.0);
  EXPECT_EQ(d[1].Y, 0.0);
  EXPECT_EQ(d[2].X, 1.0);
  EXPECT_NEAR(d[2].Y, std::sqrt(3.0), 1e-15);
  // Seven circles: the first and a ring of six around it, all touching.
  for (std::size_t i = 1; i < 7; ++i) {
    EXPECT_NEAR(std::hypot(d[i].X, d[i].Y), 2.0, 1e-12) << i;
  }
  // Nineteen: the second ring, each at 2 sqrt(3) or 4.
  for (std::size_t i = 7; i < 19; ++i) {
    const double n = std::hypot(d[i].X, d[i].Y);
    EXPECT_TRUE(std::fabs(n - 2.0 * std::sqrt(3.0)) < 1e-12 || std::fabs(n - 4.0) < 1e-12)
        << i << " at " << n;
  }
}

// Radii scaled by a power of two scale the arithmetic exactly, so the
// centres scale to the bit; the rule has no unit.
TEST(NearestRule, ScaledRadiiGiveScaledCentres) {
  samplegen::TRandomStream random(5);
  std::vector<double> radii;
  for (int i = 0; i < 400; ++i) radii.push_back(0.2 + 5.0 * random.Next());
  std::vector<double> scaled;
  for (double r : radii) scaled.push_back(8.0 * r);
  samplegen::nearest::TNearestEngine a, b;
  const std::vector<TDisc> one = Place(a, {"", 0, 0, 0, radii, 1, 1}, 3);
  const std::vector<TDisc> eight = Place(b, {"", 0, 0, 0, scaled, 1, 1}, 3);
  for (std::size_t i = 0; i < one.size(); ++i) {
    ASSERT_EQ(eight[i].X, 8.0 * one[i].X) << i;
    ASSERT_EQ(eight[i].Y, 8.0 * one[i].Y) << i;
  }
}

// What holds for any sample, at a size the reference cannot follow: no
// circle overlaps another by more than the tolerance, and each new circle
// of positive radius touches one placed before it (it lies on the edge of
// the free set); one of radius <= 0 may find the origin free.
TEST(NearestRule, LargeSamplesOverlapNothingAndTouch) {
  samplegen::nearest::TNearestEngine engine;
  const std::vector<TDisc> d = Place(engine, {"", 3000, 5.0, 5.0, {}, 1, 1}, 9);
  double extent = 0.0;
  for (const TDisc& k : d) extent = std::max(extent, samplegen::nearest::ExtentOf(k));
  const double tol = 4 * samplegen::nearest::OverlapShare * extent;
  for (std::size_t i = 1; i < d.size(); ++i) {
    double closest = INFINITY;
    for (std::size_t j = 0; j < i; ++j) {
      const double gap = std::hypot(d[i].X - d[j].X, d[i].Y - d[j].Y) - d[i].R - d[j].R;
      ASSERT_GT(gap, -tol) << i << " on " << j;
      closest = std::min(closest, gap);
    }
    if (d[i].R > 0.0) {
      EXPECT_LT(closest, tol) << i;
    }
  }
}

// The engine's queues give their entries in order however they were built:
// made at once from a list (of sizes around the heap's rows of 1, 4 and
// 16), or pushed, and with pushes between the pops.
TEST(QuadHeap, GivesItsItemsInOrder) {
  using samplegen::nearest::HeapMake;
  using samplegen::nearest::HeapPop;
  using samplegen::nearest::HeapPush;
  const auto less = [](int a, int b) { return a < b; };
  for (const int n : {0, 1, 2, 4, 5, 6, 20, 21, 22, 85, 86, 300}) {
    std::vector<int> items;
    for (int i = 0; i < n; ++i) items.push_back((i * 37 + 11) % 101);  // some repeat
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());

    std::vector<int> made = items;
    HeapMake(made, less);
    std::vector<int> pushed;
    for (const int x : items) HeapPush(pushed, x, less);
    for (std::vector<int>* heap : {&made, &pushed}) {
      std::vector<int> out;
      while (!heap->empty()) out.push_back(HeapPop(*heap, less));
      EXPECT_EQ(out, sorted) << n << (heap == &made ? " made" : " pushed");
    }

    // Half taken out, then each taken out after one more comes in.
    std::vector<int> heap = items;
    HeapMake(heap, less);
    std::vector<int> out;
    for (int i = 0; i < n / 2; ++i) out.push_back(HeapPop(heap, less));
    for (int i = 0; i < n / 2; ++i) {
      HeapPush(heap, 200 + i, less);
      out.push_back(HeapPop(heap, less));
    }
    while (!heap.empty()) out.push_back(HeapPop(heap, less));
    EXPECT_TRUE(std::is_sorted(out.begin(), out.begin() + n)) << n << " mixed";
  }
}

// The turn measure's landmarks: the near point, a quarter and half a turn
// either side of it, and the eighths between.
TEST(TurnMeasure, StandsForTheCosinesOfItsLandmarks) {
  using samplegen::nearest::TArcBound;
  const double half = std::sqrt(0.5);
  const struct {
    double Turn, Cosine;
  } rows[] = {{0.0, 1.0}, {0.5, half}, {1.0, 0.0}, {1.5, -half}, {2.0, -1.0}, {-0.5, half}};
  for (const auto& row : rows) {
    EXPECT_NEAR(TArcBound::CosineOf(row.Turn), row.Cosine, 1e-15) << row.Turn;
  }
}

// How near the origin the free part of the circle of radius 1 about (10, 0)
// comes, under discs of the named shapes: the exact answer in long double
// (inf: covered whole), which the bound must not pass, not even by the
// rounding of its last operations, and may fall short of only by its
// margins.
struct TArcCase {
  const char* Name;
  std::vector<TDisc> Discs;  // X, Y and the disc's radius
  long double Exact;
  friend void PrintTo(const TArcCase& c, std::ostream* os) { *os << c.Name; }
};

class ArcBound : public testing::TestWithParam<TArcCase> {};

TEST_P(ArcBound, NeverPassesTheNearestFreePoint) {
  using samplegen::nearest::TArcBound;
  const TArcCase& c = GetParam();
  TArcBound arcs;
  arcs.Start({10.0, 0.0, 0.0}, 1.0);
  for (std::uint32_t i = 0; i < c.Discs.size(); ++i) {
    if (!arcs.Cover(c.Discs[i], c.Discs[i].R, i)) break;
  }
  samplegen::nearest::TRunEnds ends;
  const double bound = arcs.Bound(ends);
  if (c.Exact == INFINITY) {
    EXPECT_EQ(bound, INFINITY);
    return;
  }
  EXPECT_LE(static_cast<long double>(bound), c.Exact);
  EXPECT_GT(static_cast<long double>(bound), c.Exact - 1e-9L);
  // The same from the run's ends, as the bound at a larger radius starts.
  const double turn = std::min(ends.Lo, ends.Hi);
  EXPECT_LE(static_cast<long double>(TArcBound::DistanceAt({10.0, 0.0, 0.0}, 1.0, turn)), c.Exact);
}

// The free point where the circle about (10, 0) leaves a disc over its near
// point: the nearer of the two rims' crossings.
long double Leaves(long double x, long double y, long double b) {
  const long double dx = x - 10.0L, dy = y, d2 = dx * dx + dy * dy;
  const long double t = (1.0L - b * b + d2) / (2 * d2), h = std::sqrt(1.0L / d2 - t * t);
  const long double x1 = 10 + t * dx + h * dy, y1 = t * dy - h * dx;
  const long double x2 = 10 + t * dx - h * dy, y2 = t * dy + h * dx;
  return std::min(std::hypot(x1, y1), std::hypot(x2, y2));
}

// The disc centred on the circle about (10, 0), `turn` radians round from
// its far point, that covers all of it but the 0.6 radians opposite; and
// the distance of that gap's nearer end, 0.2 radians from the near point.
TDisc SliverDisc(double turn) {
  return {10.0 + std::cos(turn), std::sin(turn), std::sqrt(2.0 * (1.0 + std::cos(0.3)))};
}
long double SliverExact() { return std::sqrt(101.0L - 20.0L * std::cos(0.2L)); }

INSTANTIATE_TEST_SUITE_P(
    Shapes, ArcBound,
    testing::Values(
        TArcCase{"NearPointOpen", {{10.0, 3.0, 1.5}}, 9.0},
        TArcCase{"OneDiscOverTheNearPoint", {{9.0, 0.5, 1.0}}, Leaves(9.0, 0.5, 1.0)},
        // A run that ends a hair past the near point, where the arc's own
        // shortening hardly moves the distance: the bound's last roundings
        // alone would pass it.
        TArcCase{"JustPastTheNearPoint",
                 {{9.1004654184790503, -0.83620871622560911, 0.84222804315791988}},
                 Leaves(9.1004654184790503, -0.83620871622560911, 0.84222804315791988)},
        // Each disc covers all but the other's side, through the
        // near point and through the far point.
        TArcCase{"NearAndFarSidesCoverItWhole", {{9.0, 0.0, 1.8}, {11.0, 0.0, 1.8}}, INFINITY},
        // Inside the disc but for its far point, which touches.
        TArcCase{"TangentAtTheFarPoint", {{9.5, 0.0, 1.5}}, 11.0},
        // One disc over all of the circle but a gap 0.6 wide whose near
        // end lies 0.2 round from the near point, on either side: the arc
        // runs through the far point and on past the near point.
        TArcCase{"AllButAGapBesideTheNearPoint", {SliverDisc(0.5)}, SliverExact()},
        TArcCase{"AllButAGapOnTheOtherSide", {SliverDisc(-0.5)}, SliverExact()}),
    samplegen::testing_support::RowName());

}  // namespace
