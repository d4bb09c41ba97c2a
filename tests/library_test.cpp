// The public C++ API: the same samples as the engine behind the batch, in
// the same order whatever the number of threads, and the batch's words for
// settings out of range.
#include <gtest/gtest.h>

#include <ostream>

#include "support/row_name.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "generation/sampler.h"
#include "samplegen/samplegen.h"
#include "support/reference_placer.h"

namespace {

using samplegen::TSample;
using samplegen::TSampleOptions;

// Sample k of the stream by the straightforward placement.
std::vector<TSample> ReferenceSamples(const TSampleOptions& o, int count) {
  samplegen::reference::TReferencePlacer placer;
  samplegen::TRandomStream random(o.Seed.value());
  samplegen::TSampler sampler(placer, random);
  sampler.Step = samplegen::StepFromSlider(o.Accuracy, samplegen::AccuracyMax);
  std::vector<TSample> out;
  for (int s = 0; s < count; ++s) {
    sampler.CircleList.ClearCircles();
    sampler.PlaceEither(o.Radii, o.Size, o.Mean, o.Variance, {});
    TSample sample;
    for (const samplegen::TCircle* c = sampler.CircleList.Head(); c != nullptr; c = c->Next) {
      sample.push_back({c->X, c->Y, c->R});
    }
    out.push_back(sample);
  }
  return out;
}

void ExpectSame(const TSample& a, const TSample& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Exact: the same doubles (memcmp would also tell -0 from 0).
    ASSERT_EQ(std::memcmp(&a[i], &b[i], sizeof a[i]), 0) << "circle " << i + 1;
  }
}

TEST(Library, SamplesOnAnyNumberOfThreadsFollowTheStream) {
  TSampleOptions o;
  o.Size = 30;
  o.Mean = 3;
  o.Variance = 2;
  o.Accuracy = 4;
  o.Seed = 17;
  const std::vector<TSample> expected = ReferenceSamples(o, 7);
  for (const int jobs : {1, 2, 3, 16}) {
    SCOPED_TRACE(testing::Message() << jobs << " jobs");
    samplegen::TSampleStream stream(o);
    const TSample first = stream.Next();
    const std::vector<TSample> rest = stream.Next(6, jobs);
    ExpectSame(first, expected[0]);
    ASSERT_EQ(rest.size(), 6u);
    for (std::size_t s = 0; s < rest.size(); ++s) ExpectSame(rest[s], expected[s + 1]);
  }
  o.Skip = 5;
  ExpectSame(samplegen::Sample(o), expected[5]);
}

TEST(Library, GivenRadiiTakeOneDrawEach) {
  TSampleOptions o;
  o.Radii = {2, 0, -1, 3.5, 0.25, 1};
  o.Seed = 3;
  const std::vector<TSample> expected = ReferenceSamples(o, 3);
  samplegen::TSampleStream stream(o);
  EXPECT_EQ(stream.SampleSize(), 6u);
  const std::vector<TSample> got = stream.Next(3, 2);
  for (std::size_t s = 0; s < got.size(); ++s) ExpectSame(got[s], expected[s]);
  o.Skip = 2;
  ExpectSame(samplegen::Sample(o), expected[2]);
}

struct TBadOptionsCase {
  const char* Name;
  TSampleOptions Options;
  const char* Message;
  friend void PrintTo(const TBadOptionsCase& c, std::ostream* os) { *os << c.Name; }
};

class LibraryBadOptions : public testing::TestWithParam<TBadOptionsCase> {};

TEST_P(LibraryBadOptions, ThrowInvalidArgumentInTheBatchsWords) {
  try {
    samplegen::TSampleStream stream(GetParam().Options);
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().Message);
  }
}

TSampleOptions With(void (*change)(TSampleOptions&)) {
  TSampleOptions o;
  change(o);
  return o;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryBadOptions,
    testing::Values(
        TBadOptionsCase{"SizeZero", With([](TSampleOptions& o) { o.Size = 0; }),
                        "Size takes a whole number from 1 to 100000, not '0'"},
        TBadOptionsCase{"MeanNaN", With([](TSampleOptions& o) { o.Mean = std::nan(""); }),
                        "Mean takes a number from 0.01 to 5, not 'nan'"},
        TBadOptionsCase{"VarianceNegative", With([](TSampleOptions& o) { o.Variance = -0.5; }),
                        "Variance takes a number from 0 to 5, not '-0.5'"},
        TBadOptionsCase{"AccuracySeven", With([](TSampleOptions& o) { o.Accuracy = 7; }),
                        "Accuracy takes a whole number from 0 to 6, not '7'"},
        TBadOptionsCase{"SkipNegative", With([](TSampleOptions& o) { o.Skip = -1; }),
                        "Skip takes a whole number from 0 to 1000000000000000, not '-1'"},
        TBadOptionsCase{"RadiusInfinite", With([](TSampleOptions& o) {
                          o.Radii = {1, 2, INFINITY};
                        }),
                        "Radii: item 3, inf, is not a number from -100 to 100"}),
    samplegen::testing_support::RowName());

}  // namespace
