// samplegen-batch at its process boundary: arguments in, bytes and an exit
// status out.
#include <gtest/gtest.h>

#include <ostream>

#include "support/row_name.h"

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "generation/sampler.h"
#include "output/coord_text.h"
#include "samplegen/version.h"
#include "support/command_run.h"
#include "support/nearest_reference.h"
#include "support/reference_placer.h"

namespace {

using samplegen::testing_support::Slurp;
using samplegen::testing_support::TempBase;
using samplegen::testing_support::TResult;

TResult RunBatch(const std::string& args, const std::string& out = "") {
  return samplegen::testing_support::RunCommand(std::string(SAMPLEGEN_BATCH) + " " + args, out);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// A sample of the core as the batch formats the library's.
std::string Formatted(const samplegen::TCircleList& circles,
                      const samplegen::batch::TOptions& options) {
  std::vector<samplegen::TPlacedCircle> placed;
  for (const samplegen::TCircle& c : circles) placed.push_back({c.X, c.Y, c.R});
  return samplegen::batch::FormatSample(placed.data(), nullptr, placed.size(), options);
}

// What the straightforward placement gives for the same stream, in the
// batch command's format.
std::string ReferenceSamples(std::uint32_t seed, int k, int n, double m, double v, int position) {
  samplegen::reference::TReferencePlacer placer;
  samplegen::TRandomStream random(seed);
  samplegen::TSampler sampler(placer, random);
  sampler.Step = samplegen::StepFromSlider(position, 6);
  sampler.Limit = samplegen::NoLimit;  // as every sample outside the window
  std::string out;
  for (int s = 0; s < k; ++s) {
    if (s > 0) out += '\n';
    sampler.CircleList.ClearCircles();
    sampler.PlaceSample(n, m, v, {});
    out += Formatted(sampler.CircleList, {});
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

// Whatever seed it drew: it says which, and that seed gives the same bytes.
TEST(Batch, WithoutASeedItTellsTheSeedItDrew) {
  const TResult r = RunBatch("--size 4 --skip 3");
  ASSERT_EQ(r.Status, 0);
  ASSERT_EQ(r.Err.rfind("seed ", 0), 0u) << r.Err;
  ASSERT_EQ(r.Err.back(), '\n');
  const unsigned long seed = std::stoul(r.Err.substr(5));
  EXPECT_EQ(r.Err, "seed " + std::to_string(seed) + "\n");
  EXPECT_EQ(r.Out, RunBatch("--size 4 --skip 3 --seed " + std::to_string(seed)).Out);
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
  EXPECT_EQ(version.Out, std::string("samplegen-batch ") + SAMPLEGEN_VERSION + "\n");
}

struct TBadCase {
  const char* Name;
  const char* Args;
  const char* Mentions;
  friend void PrintTo(const TBadCase& c, std::ostream* os) { *os << c.Name; }
};

class BatchBadInput : public testing::TestWithParam<TBadCase> {};

// A refused run: status 2, nothing written, one line that names the fault.
void ExpectRefused(const TResult& r, const std::string& mentions) {
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(Lines(r.Err).size(), 1u) << r.Err;
  EXPECT_NE(r.Err.find(mentions), std::string::npos) << r.Err;
}

TEST_P(BatchBadInput, OneLineOnStandardErrorStatusTwoNothingOut) {
  ExpectRefused(RunBatch(GetParam().Args), GetParam().Mentions);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchBadInput,
    testing::Values(TBadCase{"UnknownOption", "--colour red", "--colour"},
                    TBadCase{"MissingValue", "--seed 1 --size", "--size"},
                    TBadCase{"NotANumber", "--mean abc", "0.01 to 5"},
                    TBadCase{"TrailingJunk", "--size 10x", "1 to 1000000"},
                    TBadCase{"SizeZero", "--size 0", "1 to 1000000"},
                    TBadCase{"SizeTooLarge", "--size 1000001", "--size"},
                    TBadCase{"MeanTooSmall", "--mean 0.001", "--mean"},
                    TBadCase{"VarianceNegative", "--variance -1", "0 to 5"},
                    TBadCase{"VarianceNotFinite", "--variance nan", "--variance"},
                    TBadCase{"AccuracyFraction", "--accuracy 2.5", "0 to 6"},
                    TBadCase{"SeedNegative", "--seed -1", "0 to 4294967295"},
                    TBadCase{"SeedTooLarge", "--seed 4294967296", "--seed"},
                    TBadCase{"SamplesZero", "--samples 0", "1 to 1000000"},
                    TBadCase{"EmptyValue", "--size ''", "--size"},
                    TBadCase{"EmptyAttachedValue", "--size=", "--size"},
                    TBadCase{"ShortFormRange", "-n1000001", "--size takes"},
                    TBadCase{"AmbiguousAbbreviation", "--s 3", "ambiguous option '--s'"},
                    TBadCase{"FlagWithValue", "--trace=1", "--trace takes no value"},
                    TBadCase{"UnknownShortInGroup", "-tx", "'-x'"},
                    TBadCase{"LoneOperand", "--size 3 4", "operand '4'"},
                    TBadCase{"OperandAfterDoubleDash", "-- --size 3", "operand '--size'"},
                    TBadCase{"JobsZero", "--jobs 0", "1 to 256"},
                    TBadCase{"JobsTooMany", "-j 257", "--jobs"},
                    TBadCase{"SkipNegative", "--skip -1", "0 to 1000000000000000, not '-1'"},
                    TBadCase{"SkipTooLarge", "--skip 1000000000000001", "--skip"},
                    TBadCase{"SkipFraction", "--skip 1.5", "--skip"},
                    TBadCase{"SkipPastSixtyFourBits", "--skip 18446744073709551616", "--skip"},
                    TBadCase{"TraceWithRadii", "--trace --radii", "--trace"},
                    TBadCase{"UnknownMethod", "--method exact", "sweep or continuous, not 'exact'"},
                    TBadCase{"AccuracyWithContinuous", "--method continuous -a 2", "--accuracy"},
                    TBadCase{"ContactsWithSvg", "--contacts -f svg", "--format svg"},
                    TBadCase{"ContactsWithTrace", "--contacts -t", "--contacts"},
                    TBadCase{"ContactsWithRadii", "--contacts -r", "--contacts"},
                    TBadCase{"TraceWithDecimalComma", "-tc", "--decimal-comma"},
                    // A value or an option word is echoed escaped, so the
                    // message stays one line whatever was typed.
                    TBadCase{"NewlineInValue", "-m '1\n2'", "not '1\\n2'"},
                    TBadCase{"ControlByteInOption", "'--col\x1bour'", "'--col\\x1bour'"},
                    TBadCase{"NewlineInOperand", "'a\nb'", "operand 'a\\nb'"},
                    TBadCase{"UnknownFormat", "--format xml", "tsv, csv or svg, not 'xml'"},
                    TBadCase{"CsvWithDecimalComma", "-f csv -c", "--decimal-comma"},
                    TBadCase{"SvgWithDecimalComma", "-f svg -c", "--decimal-comma"},
                    TBadCase{"TraceWithCsv", "-t -f csv", "--trace"},
                    TBadCase{"SeveralSvgToStandardOutput", "-f svg -k 2", "--output-dir"},
                    TBadCase{"EmptyOutputDir", "--output-dir ''", "--output-dir"},
                    TBadCase{"RadiusFileWithSize", "--radius-file r --size 3", "--size does"},
                    TBadCase{"RadiusFileWithMean", "-m 2 --radius-file r", "--mean and"},
                    TBadCase{"EmptyRadiusFile", "--radius-file ''", "--radius-file"},
                    TBadCase{"MissingRadiusFile", "--radius-file /nonexistent/r",
                             "/nonexistent/r: No such file"}),
    samplegen::testing_support::RowName());

// A radius file that is no radius list: exit 2, one line naming the line.
struct TRadiusFileCase {
  const char* Name;
  std::string Content;
  const char* Mentions;
  friend void PrintTo(const TRadiusFileCase& c, std::ostream* os) { *os << c.Name; }
};

std::string WriteTemp(const std::string& content) {
  const std::string path = TempBase() + ".radii";
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

class BatchBadRadiusFile : public testing::TestWithParam<TRadiusFileCase> {};

TEST_P(BatchBadRadiusFile, OneLineNamingTheLineStatusTwoNothingOut) {
  const std::string path = WriteTemp(GetParam().Content);
  const TResult r = RunBatch("-s 1 --radius-file " + path);
  std::remove(path.c_str());
  ExpectRefused(r, GetParam().Mentions);
}

std::string Repeated(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += line;
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchBadRadiusFile,
    testing::Values(TRadiusFileCase{"Word", "1\nabc\n", "line 2: 'abc' is not a number"},
                    TRadiusFileCase{"NotANumber", "1\n\nnan\n", "line 3: 'nan'"},
                    TRadiusFileCase{"Infinite", "-inf", "line 1: '-inf'"},
                    TRadiusFileCase{"BeyondTheRange", "2\n100.5\n", "line 2: '100.5'"},
                    TRadiusFileCase{"DecimalComma", "1,5\n", "line 1: '1,5'"},
                    TRadiusFileCase{"TwoOnALine", "1 2\n", "line 1: '1 2'"},
                    TRadiusFileCase{"ControlBytes", "1\n\x01\x1b[2J\n", "line 2: '\\x01\\x1b[2J'"},
                    TRadiusFileCase{"Empty", "", "line 1: the end, and no radius"},
                    TRadiusFileCase{"OnlyBlankLines", "\n \t\n", "line 3: the end"},
                    TRadiusFileCase{"OneTooMany", Repeated("1\n", 1000001),
                                    "line 1000001: more than 1000000 radii"}),
    samplegen::testing_support::RowName());

// What the straightforward placement gives for given radii, sample after
// sample on one stream, in the batch command's format with --radii.
std::string ReferenceGiven(std::uint32_t seed, int k, const std::vector<double>& radii,
                           int position) {
  samplegen::reference::TReferencePlacer placer;
  samplegen::TRandomStream random(seed);
  samplegen::TSampler sampler(placer, random);
  sampler.Step = samplegen::StepFromSlider(position, 6);
  sampler.Limit = samplegen::NoLimit;  // as every sample outside the window
  samplegen::batch::TOptions options;
  options.Radii = true;
  std::string out;
  for (int s = 0; s < k; ++s) {
    if (s > 0) out += '\n';
    sampler.CircleList.ClearCircles();
    sampler.PlaceRadii(radii, {});
    out += Formatted(sampler.CircleList, options);
  }
  return out;
}

// Spaces, a CR, blank lines, no final newline, zero and negative radii: each
// sample places the list in order with fresh start angles, from a file or
// from standard input alike.
TEST(Batch, ARadiusFilePlacesItsRadiiInOrderSampleAfterSample) {
  const std::string path = WriteTemp("1\n\n  2.5 \r\n-3\n0\n+4\n0.5");
  const std::string expected = ReferenceGiven(9, 3, {1, 2.5, -3, 0, 4, 0.5}, 2);
  const TResult r = RunBatch("-s 9 -k 3 -a 2 -r --radius-file " + path);
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, expected);
  const TResult piped =
      samplegen::testing_support::RunCommand("sh -c '" + std::string(SAMPLEGEN_BATCH) +
                                             " -s 9 -k 3 -a 2 -r --radius-file - <" + path + "'");
  EXPECT_EQ(piped.Status, 0) << piped.Err;
  EXPECT_EQ(piped.Out, expected);
  // Sharded by --skip, one given radius a draw: the shards join up.
  const TResult second = RunBatch("-s 9 -k 2 --skip 1 -a 2 -r --radius-file " + path);
  EXPECT_EQ(second.Out, expected.substr(expected.find("\n\n") + 2));
  std::remove(path.c_str());
}

// A named command line, the row of the tables below.
struct TArgsCase {
  const char* Name;
  const char* Args;
  friend void PrintTo(const TArgsCase& c, std::ostream* os) { *os << c.Name; }
};

// Every GNU form of the options gives what the spelled-out form gives.

class BatchOptionForms : public testing::TestWithParam<TArgsCase> {};

TEST_P(BatchOptionForms, GiveTheSameBytesAsTheLongForm) {
  static const TResult expected = RunBatch("--size 3 --seed 1 --trace --accuracy 4");
  ASSERT_EQ(expected.Status, 0) << expected.Err;
  const TResult r = RunBatch(GetParam().Args);
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  EXPECT_EQ(r.Out, expected.Out);
}

INSTANTIATE_TEST_SUITE_P(Cases, BatchOptionForms,
                         testing::Values(TArgsCase{"LongWithEquals",
                                                   "--size=3 --seed=1 --trace --accuracy=4"},
                                         TArgsCase{"ShortAttached", "-n3 -s1 -t -a4"},
                                         TArgsCase{"ShortSeparate", "-n 3 -s 1 -t -a 4"},
                                         TArgsCase{"GroupedFlagAndValue", "-n3 -ts 1 -a4"},
                                         TArgsCase{"GroupedFlagAttachedValue", "-n3 -ts1 -qa4"},
                                         TArgsCase{"Abbreviated", "--si 3 --see 1 --tr --acc 4"},
                                         TArgsCase{"DoubleDashEnds", "-n 3 -s 1 -t -a 4 --"},
                                         TArgsCase{"LastValueWins", "-n 7 --size 3 -s 1 -t -a 4"}),
                         samplegen::testing_support::RowName());

// Csv is the tsv text with commas for tabs, under a header in every
// sample's section, so shards still join up with an empty line.
TEST(Batch, CsvIsTheTabTextWithCommasUnderAHeader) {
  for (const char* radii : {"", " --radii"}) {
    const std::string args = std::string("-s 8 -n 15 -m 0.5 -v 4 --samples 3") + radii;
    const TResult tsv = RunBatch(args);
    const TResult csv = RunBatch(args + " --format csv");
    ASSERT_EQ(csv.Status, 0) << csv.Err;
    const std::string header = *radii ? "x,y,r\n" : "x,y\n";
    std::string expected = header + tsv.Out;
    for (std::size_t at = 0; (at = expected.find("\n\n", at)) != std::string::npos;) {
      expected.insert(at + 2, header);
      at += 2 + header.size();
    }
    std::replace(expected.begin(), expected.end(), '\t', ',');
    EXPECT_EQ(csv.Out, expected) << radii;
  }
}

// Every number an attribute holds, in document order, for one attribute name.
std::vector<double> Attributes(const std::string& svg, const std::string& name) {
  std::vector<double> out;
  const std::string key = " " + name + "=\"";
  for (std::size_t at = 0; (at = svg.find(key, at)) != std::string::npos; at += key.size()) {
    out.push_back(std::strtod(svg.c_str() + at + key.size(), nullptr));
  }
  return out;
}

// The SVG holds the traced doubles exactly, one circle each, and is a
// document the usual tools read and draw.
TEST(Batch, SvgHoldsTheExactCentresAndRadii) {
  const std::string args = "-s 6 -n 20 -m 0.5 -v 4";  // negative radii among them
  const TResult trace = RunBatch(args + " --trace");
  const std::string base = TempBase();
  const TResult svg = RunBatch(args + " --format svg", base + ".svg");
  ASSERT_EQ(svg.Status, 0) << svg.Err;
  const std::string doc = Slurp(base + ".svg");
  const std::vector<double> cx = Attributes(doc, "cx"), cy = Attributes(doc, "cy"),
                            r = Attributes(doc, "r");
  const auto lines = Lines(trace.Out);
  ASSERT_EQ(cx.size(), lines.size());
  ASSERT_EQ(r.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::istringstream in(lines[i]);
    std::string angle, radius, x, y;
    in >> angle >> radius >> x >> y;
    EXPECT_EQ(cx[i], std::strtod(x.c_str(), nullptr)) << i;
    EXPECT_EQ(cy[i], std::strtod(y.c_str(), nullptr)) << i;
    EXPECT_EQ(r[i], std::fabs(std::strtod(radius.c_str(), nullptr))) << i;
  }
  EXPECT_NE(doc.find("transform=\"scale(1,-1)\""), std::string::npos) << "y grows upwards";
  EXPECT_EQ(std::system(("xmllint --noout " + base + ".svg").c_str()), 0);
  EXPECT_EQ(std::system(("rsvg-convert -w 200 -o " + base + ".png " + base + ".svg").c_str()), 0);
  std::remove((base + ".svg").c_str());
  std::remove((base + ".png").c_str());
}

// With --output-dir every sample is a file of its own, numbered in the
// seed's stream, holding what a run of that one sample prints.
TEST(Batch, AnOutputFolderGetsOneFileASampleNumberedInTheStream) {
  const std::string dir = TempBase() + "_dir";
  for (const char* format : {"tsv", "csv", "svg"}) {
    const std::string common = std::string("-s 4 -n 12 --format ") + format;
    const TResult r = RunBatch(common + " --skip 3 --samples 3 --output-dir " + dir);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "");
    for (int k = 4; k <= 6; ++k) {
      const std::string name = dir + "/sample-000" + std::to_string(k) + "." + format;
      const TResult one = RunBatch(common + " --skip " + std::to_string(k - 1));
      EXPECT_EQ(Slurp(name), one.Out) << name;
      std::remove(name.c_str());
    }
    EXPECT_EQ(std::system(("rmdir " + dir).c_str()), 0) << "a file was left behind";
  }
}

// The continuous method gives what the straightforward search gives for the
// same draws, on any number of threads; its radii are the sweep's.
TEST(Batch, ContinuousGivesTheStraightforwardSearchsCentres) {
  samplegen::reference::TNearestReference placer;
  samplegen::TRandomStream random(8);
  samplegen::TSampler sampler(placer, random);
  samplegen::batch::TOptions radii;
  radii.Radii = true;
  std::string expected;
  for (int s = 0; s < 3; ++s) {
    if (s > 0) expected += '\n';
    sampler.CircleList.ClearCircles();
    sampler.PlaceSample(40, 3.0, 2.0, {});
    expected += Formatted(sampler.CircleList, radii);
  }
  for (const char* jobs : {"1", "3"}) {
    const TResult r =
        RunBatch(std::string("--method continuous -s 8 -n 40 -m 3 -v 2 -k 3 -r -j ") + jobs);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, expected) << jobs << " jobs";
  }
  const TResult sweep = RunBatch("-s 8 -n 40 -m 3 -v 2 -k 3 -r");
  std::vector<std::string> a = Lines(sweep.Out), b = Lines(expected);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].empty()) continue;  // between samples
    EXPECT_EQ(a[i].substr(a[i].rfind('\t')), b[i].substr(b[i].rfind('\t'))) << "radius " << i;
  }
}

// Contacts are pairs of circle numbers from 1; equal circles packed
// hexagonally touch in a known pattern, the first circle six others.
TEST(Batch, ContactsAreTheTouchingPairsNumberedFromOne) {
  const TResult tsv = RunBatch("--method continuous -s 1 -n 7 -m 1 -v 0 --contacts");
  ASSERT_EQ(tsv.Status, 0) << tsv.Err;
  EXPECT_EQ(tsv.Out, "1\t2\n1\t3\n1\t4\n1\t5\n1\t6\n1\t7\n2\t3\n2\t4\n3\t5\n4\t7\n5\t6\n6\t7\n");
  const TResult csv = RunBatch("--method continuous -s 1 -n 3 -m 1 -v 0 --contacts -f csv");
  EXPECT_EQ(csv.Out, "i,j\n1,2\n1,3\n2,3\n");
  const std::string dir = TempBase() + "_contacts";
  const TResult files = RunBatch("--method continuous -s 1 -n 3 -m 1 -v 0 --contacts -o " + dir);
  ASSERT_EQ(files.Status, 0) << files.Err;
  EXPECT_EQ(Slurp(dir + "/contacts-0001.tsv"), "1\t2\n1\t3\n2\t3\n");
  std::remove((dir + "/contacts-0001.tsv").c_str());
  EXPECT_EQ(std::system(("rmdir " + dir).c_str()), 0);
}

TEST(Batch, AnOutputFolderThatCannotBeMadeIsAnError) {
  const TResult r = RunBatch("-s 1 --output-dir /dev/null/samples");
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "samplegen-batch: cannot make /dev/null/samples: Not a directory\n");
}

// "-0" is 0 for the seed as for every other option.
TEST(Batch, MinusZeroIsZero) {
  for (const char* pair : {"-s -0|-s 0", "-s 3 --skip -0|-s 3", "-s 3 -v -0|-s 3 -v 0"}) {
    const std::string p = pair;
    const TResult minus = RunBatch(p.substr(0, p.find('|')) + " -n 4");
    const TResult plain = RunBatch(p.substr(p.find('|') + 1) + " -n 4");
    ASSERT_EQ(minus.Status, 0) << pair << ": " << minus.Err;
    EXPECT_EQ(minus.Out, plain.Out) << pair;
  }
}

// Output that cannot be written ends the run with status 1 and one line.

class BatchFullDisk : public testing::TestWithParam<TArgsCase> {};

TEST_P(BatchFullDisk, IsAWriteError) {
  const TResult r = RunBatch(GetParam().Args, "/dev/full");
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "samplegen-batch: write error: No space left on device\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, BatchFullDisk,
                         testing::Values(TArgsCase{"OneSample", "-s 1 --samples 1"},
                                         TArgsCase{"FiveSamples", "-s 1 --samples 5"},
                                         TArgsCase{"HundredSamples", "-s 1 --samples 100 -n 80"},
                                         TArgsCase{"Help", "--help"},
                                         TArgsCase{"Version", "--version"}),
                         samplegen::testing_support::RowName());

// A closed pipe with SIGPIPE ignored ends the run at the first failed write.
// The run asked for would take many minutes, so a run that goes on fails by
// the test's time limit, not by a clock in the test.
TEST(Batch, ClosedPipeWithSigpipeIgnoredEndsTheRun) {
  const std::string base = TempBase();
  const std::string cmd = std::string("bash -c 'trap \"\" PIPE; ") + SAMPLEGEN_BATCH +
                          " -s 1 -n 80 -m 5 -v 5 -a 6 --samples 1000000 2>" + base +
                          ".err | head -n 1 >/dev/null; exit ${PIPESTATUS[0]}'";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(Slurp(base + ".err"), "samplegen-batch: write error: Broken pipe\n");
  std::remove((base + ".err").c_str());
}

TEST(Batch, ClosedPipeWithDefaultSigpipeEndsByTheSignal) {
  const std::string cmd = std::string("bash -c '") + SAMPLEGEN_BATCH +
                          " -s 1 -n 80 -m 5 -v 5 -a 6 --samples 1000000 2>/dev/null"
                          " | head -n 1 >/dev/null; exit ${PIPESTATUS[0]}'";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 128 + SIGPIPE);
}

// 64 threads' stacks do not fit in 300 MB of address space: the threads
// that cannot start end the run with status 1 and one line, not an abort.
// The threads that did start may run out of memory first on a busy
// machine: that ends the run in the same way, in its own words.
TEST(Batch, AThreadThatCannotStartEndsTheRunWithAMessage) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
  const TResult r =
      samplegen::testing_support::RunCommand(std::string("sh -c 'ulimit -v 300000 && exec ") +
                                             SAMPLEGEN_BATCH + " -s 1 -n 80 -k 500 -j 64'");
  EXPECT_EQ(r.Status, 1);
  const std::string start = "samplegen-batch: the run cannot go on: ";
  EXPECT_TRUE(r.Err == start + "Resource temporarily unavailable\n" ||
              r.Err == start + "std::bad_alloc\n")
      << r.Err;
}

// The same bytes for every number of threads, the default included.

class BatchJobs : public testing::TestWithParam<TArgsCase> {};

TEST_P(BatchJobs, GiveTheSameBytesForAnyNumberOfThreads) {
  const std::string args = GetParam().Args;
  const TResult one = RunBatch(args + " --jobs 1");
  ASSERT_EQ(one.Status, 0) << one.Err;
  ASSERT_FALSE(one.Out.empty());
  for (const char* jobs : {" --jobs 2", " -j7", ""}) {
    const TResult r = RunBatch(args + jobs);
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, one.Out) << "with" << jobs;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchJobs,
    testing::Values(
        TArgsCase{"Defaults", "-s 3 --samples 150"},
        TArgsCase{"NegativeRadii", "-s 4 --samples 100 -n 30 -m 0.5 -v 5 -a 2"},
        TArgsCase{"NegativeRadiiTrace", "-s 4 --samples 100 -n 30 -m 0.5 -v 5 -a 2 --trace"},
        TArgsCase{"NegativeRadiiRadii", "-s 4 --samples 100 -n 30 -m 0.5 -v 5 -a 2 --radii"},
        TArgsCase{"FinestAccuracy", "-s 5 --samples 40 -n 80 -m 5 -v 5 -a 6"},
        TArgsCase{"FinestAccuracyTrace", "-s 5 --samples 40 -n 80 -m 5 -v 5 -a 6 -t"},
        TArgsCase{"FinestAccuracyRadii", "-s 5 --samples 40 -n 80 -m 5 -v 5 -a 6 -r"}),
    samplegen::testing_support::RowName());

TEST(Batch, ThreadsGiveWhatTheStraightforwardPlacementGives) {
  const TResult r = RunBatch("-s 11 --samples 40 -n 12 -m 1 -v 2 -a 5 --jobs 3");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, ReferenceSamples(11, 40, 12, 1.0, 2.0, 5));
}

// Shards of one seed's stream, joined by an empty line, are the whole run.
TEST(Batch, SkippedShardsJoinUp) {
  struct TJoin {
    const char* Common;
    unsigned long long Start;  // the whole run's skip
    int First, Total;
  };
  for (const TJoin j : {TJoin{"-s 9", 0, 4, 10}, TJoin{"-s 9 -n 7 -v 3 -j 2", 0, 17, 53},
                        TJoin{"-s 2 -n 80 -m 5 -v 5 -t", 0, 1, 3},
                        // Shards the stream jumps to, at its far end.
                        TJoin{"-s 3 -n 80 -t", 999999999999990ull, 7, 10}}) {
    const std::string common = j.Common;
    const auto skip = [&](unsigned long long k) {
      return " --skip " + std::to_string(j.Start + k);
    };
    const TResult whole = RunBatch(common + skip(0) + " --samples " + std::to_string(j.Total));
    const TResult head = RunBatch(common + skip(0) + " --samples " + std::to_string(j.First));
    const TResult tail = RunBatch(common + skip(static_cast<unsigned long long>(j.First)) +
                                  " --samples " + std::to_string(j.Total - j.First));
    ASSERT_EQ(whole.Status, 0) << whole.Err;
    EXPECT_EQ(head.Out + "\n" + tail.Out, whole.Out) << common;
  }
}

TEST(Batch, RadiiAreTheTracedRadiiWrittenLikeTheCoordinates) {
  const TResult plain = RunBatch("-s 6 -n 20 -m 0.5 -v 4 --samples 2");
  const TResult radii = RunBatch("-s 6 -n 20 -m 0.5 -v 4 --samples 2 --radii");
  const TResult trace = RunBatch("-s 6 -n 20 -m 0.5 -v 4 --samples 2 --trace");
  ASSERT_EQ(radii.Status, 0) << radii.Err;
  const auto pl = Lines(plain.Out), rl = Lines(radii.Out), tl = Lines(trace.Out);
  ASSERT_EQ(rl.size(), pl.size());
  ASSERT_EQ(tl.size(), pl.size());
  bool sawNegative = false;
  for (std::size_t i = 0; i < rl.size(); ++i) {
    if (pl[i].empty()) {
      EXPECT_EQ(rl[i], "");
      continue;
    }
    std::istringstream in(tl[i]);
    std::string angle, radius;
    in >> angle >> radius;
    const double r = std::strtod(radius.c_str(), nullptr);
    sawNegative = sawNegative || r < 0;
    EXPECT_EQ(rl[i], pl[i] + '\t' + samplegen::FormatCoord(r));
  }
  EXPECT_TRUE(sawNegative) << "the fixture should hold a negative radius";
}

TEST(Batch, DecimalCommaChangesOnlyThePoints) {
  for (const char* extra : {"", " --radii"}) {
    const std::string args = std::string("-s 8 -n 15 -m 0.5 -v 4 --samples 3") + extra;
    const TResult plain = RunBatch(args);
    const TResult comma = RunBatch(args + " --decimal-comma");
    ASSERT_EQ(comma.Status, 0) << comma.Err;
    ASSERT_EQ(comma.Out.size(), plain.Out.size());
    EXPECT_EQ(plain.Out.find(','), std::string::npos);
    EXPECT_EQ(comma.Out.find('.'), std::string::npos);
    for (std::size_t i = 0; i < plain.Out.size(); ++i) {
      EXPECT_EQ(comma.Out[i], plain.Out[i] == '.' ? ',' : plain.Out[i]) << "at byte " << i;
    }
  }
}

// A run of many minutes, ended after a second and a half by SIGINT as a
// user's Ctrl+C would: long enough for a progress line on any machine.
constexpr const char* LongRun = " -s 1 -n 80 -m 5 -v 5 -a 6 --samples 1000000 --jobs 1";
std::string Interrupted(const std::string& extra, const std::string& redirect,
                        const char* run = LongRun) {
  return "timeout -s INT 1.5 " + std::string(SAMPLEGEN_BATCH) + run + extra + " >/dev/null " +
         redirect;
}

TEST(Batch, NoProgressWhenStandardErrorIsNotATerminal) {
  const std::string base = TempBase();
  const int raw = std::system(Interrupted("", "2>" + base + ".err").c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 124) << raw;  // timeout's "it ran out"
  EXPECT_EQ(Slurp(base + ".err"), "");
  std::remove((base + ".err").c_str());
}

TEST(Batch, ProgressOnATerminalIsClearedWhenTheRunEnds) {
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1)";
  const std::string base = TempBase();
  // script(1) gives the command a pseudo-terminal and copies what it shows.
  const auto shown = [&](const std::string& extra) {
    const std::string cmd =
        "script -qec '" + Interrupted(extra, "") + "' /dev/null >" + base + ".tty </dev/null";
    [[maybe_unused]] const int status = std::system(cmd.c_str());
    std::string tty = Slurp(base + ".tty");
    std::remove((base + ".tty").c_str());
    return tty;
  };
  const std::string tty = shown("");
  EXPECT_NE(tty.find("\rsamples "), std::string::npos) << tty;
  EXPECT_NE(tty.find(" of 1000000"), std::string::npos) << tty;
  EXPECT_TRUE(tty.ends_with("\r\033[K")) << tty;
  EXPECT_EQ(shown(" --quiet"), "");
}

// Whether the process has a handler for the signal, from /proc: then a
// signal sent tests the handling, not the default action.
bool Catches(pid_t pid, int signal) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("SigCgt:", 0) == 0) {
      const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
      return (mask >> (signal - 1) & 1u) != 0;
    }
  }
  return false;
}

// A run that would take many minutes ends by the signal once it is sent.
// Nothing here is timed: a run that does not stop fails by the test's time
// limit.
TEST(Batch, ASignalEndsALongRun) {
  for (const int signal : {SIGINT, SIGTERM}) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
      execl(SAMPLEGEN_BATCH, SAMPLEGEN_BATCH, "-s", "1", "-n", "100000", "--samples", "1000", "-q",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    while (!Catches(pid, signal)) {
      ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "ended before the signal: " << status;
      usleep(1000);
    }
    ASSERT_EQ(kill(pid, signal), 0);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
  }
}

TEST(Batch, AnInterruptEndsTheRunByItsSignal) {
  // With --preserve-status timeout passes on how the command ended: 128 + 2
  // when SIGINT ended it, as the shell reports an interrupted command.
  std::string cmd = Interrupted("", "2>/dev/null");
  cmd.insert(cmd.find("-s INT"), "--preserve-status ");
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 128 + SIGINT);
}

}  // namespace
