// samplegen-batch at its process boundary: arguments in, bytes and an exit
// status out.
#include <gtest/gtest.h>

#include <ostream>

#include "support/row_name.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "generation/sampler.h"
#include "output/coord_text.h"
#include "support/reference_placer.h"

namespace {

struct TResult {
  int Status;
  std::string Out;
  std::string Err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TResult RunBatch(const std::string& args) {
  static int counter = 0;
  const std::string base = testing::TempDir() + "batch" + std::to_string(getpid()) + "_" +
                           std::to_string(counter++);
  const std::string cmd = std::string(SAMPLEGEN_BATCH) + " " + args + " >" + base + ".out 2>" +
                          base + ".err </dev/null";
  const int raw = std::system(cmd.c_str());
  TResult r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(base + ".out"), Slurp(base + ".err")};
  std::remove((base + ".out").c_str());
  std::remove((base + ".err").c_str());
  return r;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// What the straightforward placement gives for the same stream, in the
// batch command's format.
std::string ReferenceSamples(std::uint32_t seed, int k, int n, double m, double v, int position) {
  samplegen::reference::TReferencePlacer placer;
  samplegen::TRandomStream random(seed);
  samplegen::TSampler sampler(placer, random);
  sampler.Step = samplegen::StepFromSlider(position, 6);
  std::string out;
  for (int s = 0; s < k; ++s) {
    if (s > 0) out += '\n';
    sampler.CircleList.ClearCircles();
    sampler.PlaceSample(n, m, v, {});
    for (const samplegen::TCircle* c = sampler.CircleList.Head(); c; c = c->Next) {
      out += samplegen::FormatCoord(c->X) + '\t' + samplegen::FormatCoord(c->Y) + '\n';
    }
  }
  return out;
}

TEST(Batch, DefaultsGiveTenCentresFromTheOrigin) {
  const TResult r = RunBatch("--seed 42");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  const auto lines = Lines(r.Out);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "0.000\t0.000");
  EXPECT_EQ(r.Out.find(','), std::string::npos);
  EXPECT_EQ(r.Out, ReferenceSamples(42, 1, 10, 2.0, 0.5, 3));
}

TEST(Batch, SamplesComeOneAfterAnotherFromOneStream) {
  const TResult r = RunBatch("-s 7 --samples 3 --size 5 --mean 1.5 --variance 0.2 --accuracy 1");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, ReferenceSamples(7, 3, 5, 1.5, 0.2, 1));
  EXPECT_EQ(Lines(r.Out).size(), 3u * 5u + 2u);
  EXPECT_EQ(RunBatch("-s 7 --samples 3 --size 5 --mean 1.5 --variance 0.2 --accuracy 1").Out,
            r.Out);
  EXPECT_NE(RunBatch("-s 8 --samples 3 --size 5 --mean 1.5 --variance 0.2 --accuracy 1").Out,
            r.Out);
}

TEST(Batch, WithoutASeedItTellsTheClockSeedItUsed) {
  const TResult r = RunBatch("--size 4");
  ASSERT_EQ(r.Status, 0);
  ASSERT_EQ(r.Err.rfind("seed ", 0), 0u) << r.Err;
  const unsigned long seed = std::stoul(r.Err.substr(5));
  EXPECT_LT(seed, 86400000ul);
  EXPECT_EQ(r.Out, RunBatch("--size 4 --seed " + std::to_string(seed)).Out);
}

TEST(Batch, TraceGivesStartAngleRadiusAndCentreAsHexFloats) {
  const TResult plain = RunBatch("--seed 5 --size 6");
  const TResult trace = RunBatch("--seed 5 --size 6 --trace");
  ASSERT_EQ(trace.Status, 0) << trace.Err;
  const auto tl = Lines(trace.Out);
  const auto pl = Lines(plain.Out);
  ASSERT_EQ(tl.size(), 6u);
  for (std::size_t i = 0; i < tl.size(); ++i) {
    std::istringstream in(tl[i]);
    std::vector<std::string> f;
    for (std::string w; in >> w;) f.push_back(w);
    ASSERT_EQ(f.size(), 4u) << tl[i];
    for (const std::string& w : f) EXPECT_NE(w.find("0x"), std::string::npos) << w;
    const double x = std::strtod(f[2].c_str(), nullptr);
    const double y = std::strtod(f[3].c_str(), nullptr);
    EXPECT_EQ(samplegen::FormatCoord(x) + '\t' + samplegen::FormatCoord(y), pl[i]);
  }
  EXPECT_TRUE(tl[0].ends_with(" 0x0p+0 0x0p+0")) << tl[0];
}

TEST(Batch, HelpAndVersion) {
  const TResult help = RunBatch("--help");
  EXPECT_EQ(help.Status, 0);
  EXPECT_NE(help.Out.find("--accuracy"), std::string::npos);
  const TResult version = RunBatch("--version");
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out, "samplegen-batch 1.0.0\n");
}

struct TBadCase {
  const char* Name;
  const char* Args;
  const char* Mentions;
  friend void PrintTo(const TBadCase& c, std::ostream* os) { *os << c.Name; }
};

class BatchBadInput : public testing::TestWithParam<TBadCase> {};

TEST_P(BatchBadInput, OneLineOnStandardErrorStatusTwoNothingOut) {
  const TResult r = RunBatch(GetParam().Args);
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(Lines(r.Err).size(), 1u) << r.Err;
  EXPECT_NE(r.Err.find(GetParam().Mentions), std::string::npos) << r.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchBadInput,
    testing::Values(TBadCase{"UnknownOption", "--colour red", "--colour"},
                    TBadCase{"MissingValue", "--seed 1 --size", "--size"},
                    TBadCase{"NotANumber", "--mean abc", "0.01 to 5"},
                    TBadCase{"TrailingJunk", "--size 10x", "1 to 80"},
                    TBadCase{"SizeZero", "--size 0", "1 to 80"},
                    TBadCase{"SizeTooLarge", "--size 81", "--size"},
                    TBadCase{"MeanTooSmall", "--mean 0.001", "--mean"},
                    TBadCase{"VarianceNegative", "--variance -1", "0 to 5"},
                    TBadCase{"VarianceNotFinite", "--variance nan", "--variance"},
                    TBadCase{"AccuracyFraction", "--accuracy 2.5", "0 to 6"},
                    TBadCase{"SeedNegative", "--seed -1", "0 to 4294967295"},
                    TBadCase{"SeedTooLarge", "--seed 4294967296", "--seed"},
                    TBadCase{"SamplesZero", "--samples 0", "1 to 1000000"},
                    TBadCase{"EmptyValue", "--size ''", "--size"}),
    samplegen::testing_support::RowName());

}  // namespace
