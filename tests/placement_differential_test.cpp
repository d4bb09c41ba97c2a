// The fast placer against the straightforward reference on seeded samples:
// every start angle, radius, best distance, best angle and centre must be the
// same double, bit for bit.
#include <gtest/gtest.h>

#include <ostream>

#include "support/row_name.h"

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "generation/placement/fast_placer.h"
#include "generation/sampler.h"
#include "support/circles_of.h"
#include "support/reference_placer.h"

namespace {

using samplegen::TPlacement;

struct TCorpusCase {
  const char* Name;
  int Position;
  int N;
  double Mean;
  double Variance;
  std::uint32_t FirstSeed;
  int Seeds;
  friend void PrintTo(const TCorpusCase& c, std::ostream* os) { *os << c.Name; }
};

struct TRunRecord {
  std::vector<TPlacement> Placed;
  std::vector<std::uint64_t> Centres;
};

TRunRecord Run(samplegen::TPlacer& placer, const TCorpusCase& c, std::uint32_t seed) {
  samplegen::TRandomStream random(seed);
  samplegen::TSampler sampler(placer, random);
  sampler.Step = samplegen::StepFromSlider(c.Position, 6);
  TRunRecord rec;
  samplegen::TSampleHooks hooks;
  hooks.Placed = [&](const TPlacement& p) { rec.Placed.push_back(p); };
  sampler.PlaceSample(c.N, c.Mean, c.Variance, hooks);
  for (const samplegen::TCircle* k : samplegen::testing_support::CirclesOf(sampler.CircleList)) {
    rec.Centres.push_back(std::bit_cast<std::uint64_t>(k->X));
    rec.Centres.push_back(std::bit_cast<std::uint64_t>(k->Y));
  }
  return rec;
}

void ExpectSameRun(const TCorpusCase& c) {
  samplegen::TFastPlacer fast;
  samplegen::reference::TReferencePlacer reference;
  for (std::uint32_t seed = c.FirstSeed; seed < c.FirstSeed + static_cast<std::uint32_t>(c.Seeds);
       ++seed) {
    const TRunRecord f = Run(fast, c, seed);
    const TRunRecord r = Run(reference, c, seed);
    ASSERT_EQ(f.Placed.size(), r.Placed.size());
    for (std::size_t i = 0; i < f.Placed.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", circle " << i + 1);
      ASSERT_EQ(std::bit_cast<std::uint64_t>(f.Placed[i].Radius),
                std::bit_cast<std::uint64_t>(r.Placed[i].Radius));
      ASSERT_EQ(std::bit_cast<std::uint64_t>(f.Placed[i].BestDistance),
                std::bit_cast<std::uint64_t>(r.Placed[i].BestDistance))
          << f.Placed[i].BestDistance << " vs " << r.Placed[i].BestDistance;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(f.Placed[i].BestAngle),
                std::bit_cast<std::uint64_t>(r.Placed[i].BestAngle))
          << f.Placed[i].BestAngle << " vs " << r.Placed[i].BestAngle;
    }
    ASSERT_EQ(f.Centres, r.Centres) << "seed " << seed;
  }
}

class Differential : public testing::TestWithParam<TCorpusCase> {};
TEST_P(Differential, FastPlacerGivesTheReferenceDoubles) { ExpectSameRun(GetParam()); }

// Sized to run in well under a minute in an optimised build: the reference
// costs grow with 1 / Step^2, so the finest positions get fewer and smaller runs.
INSTANTIATE_TEST_SUITE_P(
    Corpus, Differential,
    testing::Values(
        TCorpusCase{"Position0", 0, 80, 2.0, 0.5, 1, 200},
        TCorpusCase{"Position1", 1, 80, 3.0, 1.0, 1000, 100},
        TCorpusCase{"Position2", 2, 60, 0.5, 0.2, 2000, 100},
        TCorpusCase{"Position3Default", 3, 10, 2.0, 0.5, 3000, 1000},
        TCorpusCase{"Position3Wide", 3, 80, 5.0, 5.0, 4000, 40},
        TCorpusCase{"Position4", 4, 50, 1.0, 2.0, 5000, 40},
        TCorpusCase{"Position5", 5, 40, 4.0, 0.0, 6000, 20},
        TCorpusCase{"Position5Long", 5, 80, 2.0, 0.5, 6500, 10},
        TCorpusCase{"Position6Small", 6, 12, 0.3, 0.05, 7000, 20},
        TCorpusCase{"Position6Default", 6, 10, 2.0, 0.5, 7500, 10},
        TCorpusCase{"Position6LongList", 6, 80, 0.6, 0.1, 7700, 1},
        TCorpusCase{"ExactTouches", 0, 80, 1.0, 0.0, 8000, 100},
        TCorpusCase{"ExactTouchesHalf", 0, 80, 0.25, 0.0, 8500, 100},
        TCorpusCase{"ExactTouchesPosition1", 1, 80, 0.41833333333333333, 0.0, 8700, 50},
        // Radii of one step at every other position: circles touch
        // exactly, so the margins and the exact band decide at
        // every step the slider has.
        TCorpusCase{"ExactTouchesPosition2", 2, 80, samplegen::StepFromSlider(2, 6), 0.0, 8800,
                    120},
        TCorpusCase{"ExactTouchesPosition3", 3, 80, samplegen::StepFromSlider(3, 6), 0.0, 8850,
                    120},
        TCorpusCase{"ExactTouchesPosition4", 4, 80, samplegen::StepFromSlider(4, 6), 0.0, 8900, 80},
        TCorpusCase{"ExactTouchesPosition5", 5, 80, samplegen::StepFromSlider(5, 6), 0.0, 8950, 40},
        TCorpusCase{"ExactTouchesPosition6", 6, 80, samplegen::StepFromSlider(6, 6), 0.0, 8990, 20},
        TCorpusCase{"TinyAndNegativeRadii", 3, 80, 0.01, 5.0, 9000, 200},
        TCorpusCase{"TinyAndNegativeRadiiFine", 5, 40, 0.01, 5.0, 9500, 20}),
    samplegen::testing_support::RowName());

// Samples one after another from one continuing stream, as the window and
// the batch command draw them: the placer's memory of the last sample is
// then right for none of the next.
struct TFreshCase {
  const char* Name;
  int Position;
  int N;
  double Mean;
  double Variance;
  int Samples;
  friend void PrintTo(const TFreshCase& c, std::ostream* os) { *os << c.Name; }
};

class FreshSamples : public testing::TestWithParam<TFreshCase> {};

TEST_P(FreshSamples, OneStreamGivesTheReferenceDoublesSampleAfterSample) {
  const TFreshCase& c = GetParam();
  samplegen::TFastPlacer fastPlacer;
  samplegen::reference::TReferencePlacer referencePlacer;
  samplegen::TRandomStream fastRandom(4711), referenceRandom(4711);
  samplegen::TSampler fast(fastPlacer, fastRandom), reference(referencePlacer, referenceRandom);
  fast.Step = reference.Step = samplegen::StepFromSlider(c.Position, 6);
  for (int s = 0; s < c.Samples; ++s) {
    fast.CircleList.ClearCircles();
    reference.CircleList.ClearCircles();
    fast.PlaceSample(c.N, c.Mean, c.Variance, {});
    reference.PlaceSample(c.N, c.Mean, c.Variance, {});
    const auto f = samplegen::testing_support::CirclesOf(fast.CircleList);
    const auto r = samplegen::testing_support::CirclesOf(reference.CircleList);
    ASSERT_EQ(f.size(), r.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "sample " << s + 1 << ", circle " << i + 1);
      ASSERT_EQ(std::bit_cast<std::uint64_t>(f[i]->X), std::bit_cast<std::uint64_t>(r[i]->X));
      ASSERT_EQ(std::bit_cast<std::uint64_t>(f[i]->Y), std::bit_cast<std::uint64_t>(r[i]->Y));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, FreshSamples,
                         testing::Values(TFreshCase{"Position0", 0, 80, 5.0, 5.0, 30},
                                         TFreshCase{"Position1", 1, 80, 5.0, 5.0, 20},
                                         TFreshCase{"Position2", 2, 80, 5.0, 5.0, 15},
                                         TFreshCase{"Position3", 3, 80, 5.0, 5.0, 10},
                                         TFreshCase{"Position4", 4, 60, 2.0, 2.0, 6},
                                         TFreshCase{"Position5", 5, 40, 1.0, 1.0, 5},
                                         TFreshCase{"Position6", 6, 20, 1.0, 1.0, 3}),
                         samplegen::testing_support::RowName());

// One fast placer serving two lists in turn, as when it outlives the list it
// was given: the lists share their first circles and then part, the second
// growing only every fourth turn, so every call finds what the placer keeps
// right for a prefix and wrong after it, with guesses that name circles the
// other list has and this one has not.
struct TTwoListsCase {
  const char* Name;
  int Position;
  int N;
  double Mean;
  int Shared;  // circles both lists get alike
  friend void PrintTo(const TTwoListsCase& c, std::ostream* os) { *os << c.Name; }
};

class TwoLists : public testing::TestWithParam<TTwoListsCase> {};

TEST_P(TwoLists, OnePlacerInTurnGivesEachListTheReferenceDoubles) {
  const TTwoListsCase& c = GetParam();
  const double step = samplegen::StepFromSlider(c.Position, 6);
  samplegen::TFastPlacer fast;
  samplegen::TCircleList lists[2];
  samplegen::TRandomStream random(31337);
  double fastAngles[2] = {0.0, 0.0};
  double referenceAngles[2] = {0.0, 0.0};
  for (int i = 1; i <= c.N; ++i) {
    const double startAngle = samplegen::TwoPi * random.Next() - 0.001;
    const double radius = c.Mean * (0.5 + random.Next());
    for (int l = 0; l < 2; ++l) {
      SCOPED_TRACE(testing::Message() << "circle " << i << ", list " << l);
      const double f = fast.FindPlace(lists[l], step, radius, startAngle, fastAngles[l]);
      const double e =
          samplegen::reference::FindPlace(lists[l], step, radius, startAngle, referenceAngles[l]);
      ASSERT_EQ(std::bit_cast<std::uint64_t>(f), std::bit_cast<std::uint64_t>(e));
      ASSERT_EQ(std::bit_cast<std::uint64_t>(fastAngles[l]),
                std::bit_cast<std::uint64_t>(referenceAngles[l]));
      if (l == 0 || i <= c.Shared || i % 4 == 0) lists[l].AddCircle(i, fastAngles[l], f, radius);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, TwoLists,
                         testing::Values(TTwoListsCase{"Coarse", 3, 80, 3.0, 20},
                                         TTwoListsCase{"Fine", 5, 40, 1.0, 12}),
                         samplegen::testing_support::RowName());

// One placer for every run, as the window keeps it, while the slider moves
// the step between runs: nothing made for one step may serve another.
TEST(OnePlacer, RunsAtChangingStepsGiveTheReferenceDoubles) {
  samplegen::TFastPlacer fast;
  samplegen::reference::TReferencePlacer reference;
  samplegen::TRandomStream fastRandom(777), referenceRandom(777);
  samplegen::TSampler fastSampler(fast, fastRandom), referenceSampler(reference, referenceRandom);
  for (const int position : {3, 5, 1, 3, 0, 4, 2}) {
    SCOPED_TRACE(testing::Message() << "position " << position);
    std::vector<TPlacement> f, r;
    samplegen::TSampleHooks fastHooks, referenceHooks;
    fastHooks.Placed = [&](const TPlacement& p) { f.push_back(p); };
    referenceHooks.Placed = [&](const TPlacement& p) { r.push_back(p); };
    for (auto [sampler, hooks] :
         {std::pair{&fastSampler, &fastHooks}, std::pair{&referenceSampler, &referenceHooks}}) {
      sampler->Step = samplegen::StepFromSlider(position, samplegen::AccuracyMax);
      sampler->CircleList.ClearCircles();
      sampler->PlaceSample(30, 2.0, 1.0, *hooks);
    }
    ASSERT_EQ(f.size(), r.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(f[i].BestDistance),
                std::bit_cast<std::uint64_t>(r[i].BestDistance))
          << "circle " << i + 1;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(f[i].BestAngle),
                std::bit_cast<std::uint64_t>(r[i].BestAngle))
          << "circle " << i + 1;
    }
  }
}

// Two lists with the same centres but other radii, served in turn by one
// placer: what it keeps of one must not be taken for the other.
TEST(OnePlacer, ListsThatShareCentresButNotRadiiAreToldApart) {
  samplegen::TFastPlacer fast;
  samplegen::TCircleList lists[2];
  for (int l = 0; l < 2; ++l) {
    lists[l].AddCircle(1, 0.0, 0.0, 1.0 + l);
    lists[l].AddCircle(2, 0.0, 3.0, 1.0);
  }
  for (int turn = 0; turn < 4; ++turn) {
    const samplegen::TCircleList& list = lists[turn % 2];
    SCOPED_TRACE(testing::Message() << "turn " << turn);
    double fastAngle = 0.5, referenceAngle = 0.5;
    const double f = fast.FindPlace(list, 0.01, 1.0, 0.5, fastAngle);
    const double e = samplegen::reference::FindPlace(list, 0.01, 1.0, 0.5, referenceAngle);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(f), std::bit_cast<std::uint64_t>(e)) << f << " vs " << e;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(fastAngle),
              std::bit_cast<std::uint64_t>(referenceAngle));
  }
}

// The long corpus: the finest step with long lists. Minutes of reference time;
// it runs as its own labelled test.
class LongDifferential : public testing::TestWithParam<TCorpusCase> {};
TEST_P(LongDifferential, DISABLED_FastPlacerGivesTheReferenceDoubles) { ExpectSameRun(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Corpus, LongDifferential,
    testing::Values(TCorpusCase{"Position6Long", 6, 80, 5.0, 5.0, 20000, 6},
                    TCorpusCase{"Position6Mid", 6, 80, 2.0, 0.5, 21000, 6},
                    TCorpusCase{"Position6Negative", 6, 80, 0.01, 5.0, 22000, 6},
                    TCorpusCase{"Position5Wide", 5, 80, 5.0, 5.0, 23000, 30},
                    TCorpusCase{"Position4Negative", 4, 80, 0.01, 5.0, 24000, 200}),
    samplegen::testing_support::RowName());

}  // namespace
