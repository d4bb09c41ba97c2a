// The public C++ API: the same samples as the engine behind the batch, in
// the same order whatever the number of threads, and the batch's words for
// settings out of range.
#include <gtest/gtest.h>

#include <ostream>

#include "support/row_name.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "generation/sampler.h"
#include "samplegen/samplegen.h"
#include "support/reference_placer.h"

namespace {

using samplegen::TSample;
using samplegen::TSampleOptions;

// The stream moved on draw by draw, never by a jump.
void Walk(samplegen::TRandomStream& random, std::uint64_t draws) {
  // Zero draws leave the loop at once, so a skip of 0 keeps the stream at its start.
  while (draws > 0) {
    // Staying one below JumpFrom keeps each Discard on the walking side of the threshold. With
    // draws = 2 * JumpFrom the steps are JumpFrom - 1, JumpFrom - 1 and 2.
    const std::uint64_t step = std::min(draws, samplegen::TRandomStream::JumpFrom - 1);
    random.Discard(step);
    draws -= step;
  }
}

// Samples Skip, Skip + 1, ... of the stream by the straightforward
// placement, the stream walked to the first of them.
std::vector<TSample> ReferenceSamples(const TSampleOptions& o, int count) {
  samplegen::reference::TReferencePlacer placer;
  // The options must carry a seed: value() throws on an empty optional, and without a known seed
  // there would be nothing to compare with.
  samplegen::TRandomStream random(o.Seed().value());
  // Draws one sample uses up: three a circle when the radii are normal, one a circle when they are
  // given. Size 80 costs 240 draws a sample; a list of four radii costs 4, whatever Size says. The
  // cast comes before the product so that it is worked out in 64 bits.
  const std::uint64_t draws =
      o.Radii().empty() ? 3 * static_cast<std::uint64_t>(o.Size()) : o.Radii().size();
  Walk(random, draws * static_cast<std::uint64_t>(o.Skip()));
  samplegen::TSampler sampler(placer, random);
  sampler.Step = samplegen::StepFromSlider(o.Accuracy(), samplegen::AccuracyMax);
  sampler.Limit = samplegen::NoLimit;  // as every sample outside the window
  std::vector<TSample> out;
  for (int s = 0; s < count; ++s) {
    // The circle list outlives a sample, so it is emptied before the next one; otherwise the new
    // circles would be placed around the old. The random stream is left alone, and sample s starts
    // at the draw where sample s - 1 ended.
    sampler.CircleList.ClearCircles();
    sampler.PlaceEither(o.Radii(), o.Size(), o.Mean(), o.Variance(), {});
    TSample sample;
    for (const samplegen::TCircle* c = sampler.CircleList.Head(); c != nullptr; c = c->Next) {
      sample.push_back({c->X, c->Y, c->R});
    }
    out.push_back(sample);
  }
  return out;
}

// The sizes are asserted first so that b[i] stays within range in the loop. A failed ASSERT leaves
// only this helper: the calling test is marked failed but goes on with its next statement.
void ExpectSame(const TSample& a, const TSample& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Exact: the same doubles (memcmp would also tell -0 from 0).
    ASSERT_EQ(std::memcmp(&a[i], &b[i], sizeof a[i]), 0) << "circle " << i + 1;
  }
}

// Seven reference samples are split into one from Next() and six from Next(6, jobs), so the test
// also covers the passage from a single call to a threaded one. Sixteen jobs for six samples
// covers more threads than there is work for.
TEST(Library, SamplesOnAnyNumberOfThreadsFollowTheStream) {
  TSampleOptions o;
  o.SetSize(30).SetMean(3).SetVariance(2).SetAccuracy(4).SetSeed(17);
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
  // Skip counts samples from 0, so skipping 5 gives the sixth, expected[5]. The expected samples
  // were made while Skip was still 0.
  o.SetSkip(5);
  ExpectSame(samplegen::Sample(o), expected[5]);
}

// One row of the skip test. PrintTo makes a failure show the row's name instead of the bytes of
// the options.
struct TSkipCase {
  const char* Name;
  TSampleOptions Options;  // Skip among them
  friend void PrintTo(const TSkipCase& c, std::ostream* os) { *os << c.Name; }
};

// Size is set even when radii are given; a list that isn't empty then decides the number of
// circles and of draws, as ReferenceSamples reckons it.
TSampleOptions Skipping(int size, std::vector<double> radii, long long skip) {
  TSampleOptions o;
  o.SetSize(size).SetRadii(std::move(radii)).SetSeed(77).SetSkip(skip);
  return o;
}

class LibrarySkip : public testing::TestWithParam<TSkipCase> {};

// The first and the second sample of a shard, after a skip that walks or
// one that jumps (past 2^23 draws), are the walked stream's.
TEST_P(LibrarySkip, GivesTheSamplesOfTheWalkedStream) {
  const TSampleOptions& o = GetParam().Options;
  const std::vector<TSample> expected = ReferenceSamples(o, 2);
  samplegen::TSampleStream stream(o);
  // Position counts samples, not random draws, and a new stream already stands at its Skip before
  // anything is taken from it.
  EXPECT_EQ(stream.Position(), static_cast<unsigned long long>(o.Skip()));
  const std::vector<TSample> got = stream.Next(2, 2);
  ExpectSame(got[0], expected[0]);
  ExpectSame(got[1], expected[1]);
}

// Draws skipped, against the 2^23 = 8388608 where jumping begins: WalkedAtN80 has 240 * 3 = 720
// and walks; JumpedAtN80 has 240 * 40000 = 9600000, JumpedAtN3 has 9 * 1000000 = 9000000 and
// JumpedRadiusList has 4 * 3000000 = 12000000, and these jump. In the last row the size of 10
// plays no part. Lowering a skip or a size can move a row to the walking side, where it no longer
// tests the jump.
INSTANTIATE_TEST_SUITE_P(Cases, LibrarySkip,
                         testing::Values(TSkipCase{"WalkedAtN80", Skipping(80, {}, 3)},
                                         TSkipCase{"JumpedAtN80", Skipping(80, {}, 40000)},
                                         TSkipCase{"JumpedAtN3", Skipping(3, {}, 1000000)},
                                         TSkipCase{"JumpedRadiusList",
                                                   Skipping(10, {2, -1, 0, 3.5}, 3000000)}),
                         samplegen::testing_support::RowName());

// Eighty circles of radius 100 reach far past 400: each goes to a free
// spot, however far, and none overlaps another.
TEST(Library, LargeGivenRadiiNeverOverlap) {
  TSampleOptions o;
  o.SetRadii(std::vector<double>(80, 100.0)).SetSeed(6).SetAccuracy(0);
  const TSample s = samplegen::Sample(o);
  // Overlaps are counted over all 80 * 79 / 2 = 3160 pairs and checked once, so a bad placement
  // gives one failure with a number rather than thousands of lines.
  std::size_t overlapping = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      // The placement's own test: touching is allowed.
      const double dx = s[j].X - s[i].X, dy = s[j].Y - s[i].Y;
      if (s[j].R + s[i].R > std::sqrt(dx * dx + dy * dy)) ++overlapping;
    }
  }
  EXPECT_EQ(overlapping, 0u);
}

// Position is followed through every kind of move: 5 from the skip, 7 after two samples, 1000007
// after the jump, 1000008 after one more sample.
TEST(Library, JumpsAndPositionFollowTheStream) {
  TSampleOptions o;
  o.SetSeed(5).SetSkip(5);
  samplegen::TSampleStream stream(o);
  EXPECT_EQ(stream.Position(), 5u);
  static_cast<void>(stream.Next(2, 1));
  EXPECT_EQ(stream.Position(), 7u);
  stream.Jump(1000000);
  EXPECT_EQ(stream.Position(), 1000007u);
  o.SetSkip(1000007);
  // A stream that got here in pieces (skip 5, two samples, a jump of a million) must give the same
  // sample as a new one that skips 1000007 at once.
  ExpectSame(stream.Next(), samplegen::Sample(o));
  EXPECT_THROW(stream.Jump(-1), std::invalid_argument);
  // One past the largest jump, 10^15. The refusal must come before the stream is moved, which the
  // position below checks.
  EXPECT_THROW(stream.Jump(1000000000000001), std::invalid_argument);
  EXPECT_EQ(stream.Position(), 1000008u) << "a refused jump moves nothing";
  // The far end: 10^15 at once, twice over.
  stream.Jump(1000000000000000);
  // The bound of 10^15 holds for one jump, not for the position: two full jumps from 1000008 end
  // at 2000000001000008.
  stream.Jump(1000000000000000);
  EXPECT_EQ(stream.Position(), 2000000001000008u);
}

// Whatever seed the stream drew, it tells it, and that seed gives its samples.
TEST(Library, AnUnseededStreamTellsTheSeedItDrew) {
  TSampleOptions o;
  o.SetSize(12);
  samplegen::TSampleStream stream(o);
  const TSample first = stream.Next();
  // The seed is read after a sample was taken, so Seed() must still tell the starting seed and not
  // a state that moved on with the draws.
  o.SetSeed(stream.Seed());
  ExpectSame(first, samplegen::Sample(o));
}

TEST(Library, ProgressSeesTheSamplesAndCanStopTheCall) {
  TSampleOptions o;
  o.SetSeed(9);
  samplegen::TSampleStream stream(o);
  std::vector<unsigned long long> seen;
  // Returning true lets the call go on. The vector is filled without a lock, so this relies on the
  // callback not being run by two threads at once.
  stream.SetProgress([&](unsigned long long done, unsigned long long total) {
    EXPECT_EQ(total, 50u);
    seen.push_back(done);
    return true;
  });
  const std::vector<TSample> all = stream.Next(50, 2);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 50u);
  // Counts may repeat but not fall, and the last one must be the full total, so a front end can
  // show the end of the work.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

  // Refused at the first tick, a tenth of a second into a call of many
  // more: EStopped, and the stream stays where it was.
  samplegen::TSampleStream again(o);
  again.SetProgress([](unsigned long long, unsigned long long) { return false; });
  // The count has to be large enough to still be running at the first tick; a short call could
  // finish before the callback had a chance to refuse.
  EXPECT_THROW(static_cast<void>(again.Next(100000, 2)), samplegen::EStopped);
  EXPECT_EQ(again.Position(), 0u);
  // An empty function takes the callback away. The next sample must then be the first of the
  // stream, which shows that the random state went back too and not just the position.
  again.SetProgress({});
  ExpectSame(again.Next(), all[0]);
}

// A sink's error, on whichever thread, reaches the caller; the stream stays.
TEST(Library, ASinksErrorReachesTheCallerAndTheStreamStays) {
  // Fails at index 3 after accepting other samples, so the error comes in the middle of a run.
  // Take is private here and still gets called, since access is checked against the base class the
  // caller uses.
  class TFailing : public samplegen::TSampleSink {
    std::string Take(unsigned long long index, const samplegen::TPlacedCircle*, const double*,
                     std::size_t) override {
      if (index == 3) throw std::range_error("three");
      return {};
    }
  } sink;
  TSampleOptions o;
  o.SetSeed(2);
  for (const int jobs : {1, 3}) {
    samplegen::TSampleStream stream(o);
    // The exception must arrive with its own type, not wrapped in another, both with one job and
    // from among three. Position 0 afterwards means the samples taken before the error don't count
    // as done.
    EXPECT_THROW(stream.Run(10, jobs, sink), std::range_error) << jobs << " jobs";
    EXPECT_EQ(stream.Position(), 0u);
  }
}

TEST(Library, JobsOutsideTheirRangeAreRefused) {
  TSampleOptions o;
  o.SetSeed(2);
  samplegen::TSampleStream stream(o);
  // Just below the range, a negative number, and just above the range.
  for (const int jobs : {0, -1, 257}) {
    try {
      static_cast<void>(stream.Next(2, jobs));
      // Reached only if the call was accepted. ADD_FAILURE, unlike FAIL, lets the loop go on to
      // the remaining values.
      ADD_FAILURE() << jobs;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()),
                "jobs takes a whole number from 1 to 256, not '" + std::to_string(jobs) + "'");
    }
  }
  // The upper bound itself is accepted, even for a single sample, and the stream still works after
  // three refusals.
  EXPECT_EQ(stream.Next(1, 256).size(), 1u);
}

TEST(Library, GivenRadiiTakeOneDrawEach) {
  TSampleOptions o;
  o.SetRadii({2, 0, -1, 3.5, 0.25, 1}).SetSeed(3);
  const std::vector<TSample> expected = ReferenceSamples(o, 3);
  samplegen::TSampleStream stream(o);
  // Zero and negative radii count as circles: six radii make a sample of six and take six draws. A
  // skip of 2 therefore passes over 12 draws, which the last check compares with expected[2].
  EXPECT_EQ(stream.SampleSize(), 6u);
  const std::vector<TSample> got = stream.Next(3, 2);
  for (std::size_t s = 0; s < got.size(); ++s) ExpectSame(got[s], expected[s]);
  o.SetSkip(2);
  ExpectSame(samplegen::Sample(o), expected[2]);
}

// The helpers a front end reads its users' settings with: the batch's words
// for every refusal.
TEST(LibrarySettings, ReadAndCheckInTheBatchsWords) {
  using samplegen::TSetting;
  // A row is one call and the words it must be refused with. The values that a call returns are
  // checked inside the call itself.
  struct TRow {
    const char* Name;
    std::function<void()> Call;
    const char* Message;  // empty: accepted
  };
  // The last argument of a call is the name that the message starts with, so a front end can use
  // its own option names. "-0" reads as 0: a seed may be 0, but a size starts at 1, and the
  // refusal quotes the text as it was typed.
  const std::vector<TRow> rows = {
      {"WholeText", [] { EXPECT_EQ(samplegen::ReadWhole(TSetting::Seed, "-0", "s"), 0); }, ""},
      {"WholeOutOfRange",
       [] { static_cast<void>(samplegen::ReadWhole(TSetting::Size, "-0", "--size")); },
       "--size takes a whole number from 1 to 1000000, not '-0'"},
      {"WholeFraction", [] { static_cast<void>(samplegen::ReadWhole(TSetting::Skip, "2.5", "s")); },
       "s takes a whole number from 0 to 1000000000000000, not '2.5'"},
      {"RealText", [] { EXPECT_EQ(samplegen::ReadNumber(TSetting::Mean, "1e0", "m"), 1.0); }, ""},
      {"RealNaN", [] { static_cast<void>(samplegen::ReadNumber(TSetting::Variance, "nan", "v")); },
       "v takes a number from 0 to 5, not 'nan'"},
      {"ControlBytesShownEscaped",
       [] { static_cast<void>(samplegen::ReadNumber(TSetting::Mean, "1\n2", "m")); },
       "m takes a number from 0.01 to 5, not '1\\n2'"},
      {"WholeAsNumber", [] { samplegen::CheckNumber(TSetting::Jobs, 3.0, "j"); }, ""},
      {"FractionAsNumber", [] { samplegen::CheckNumber(TSetting::Jobs, 2.5, "j"); },
       "j takes a whole number from 1 to 256, not '2.5'"},
      {"SeedAtItsBound", [] { samplegen::CheckWhole(TSetting::Seed, 4294967295LL, "seed"); }, ""},
      {"SeedPastItsBound", [] { samplegen::CheckWhole(TSetting::Seed, 4294967296LL, "seed"); },
       "seed takes a whole number from 0 to 4294967295, not '4294967296'"},
      {"RadiiItem",
       [] {
         // Items are counted from 1, so the second value is item 2. In the radius text below, the
         // blank line still counts, which makes the bad line number 3, and the space before x is
         // left out of the quotation.
         samplegen::CheckRadii({1, -101}, "radii");
       },
       "radii: item 2, -101, is not a number from -100 to 100"},
      {"RadiusText", [] { static_cast<void>(samplegen::ReadRadii("1\n\n x\n")); },
       "line 3: 'x' is not a number from -100 to 100"},
  };
  for (const TRow& row : rows) {
    try {
      row.Call();
      // Reached when nothing was thrown: an empty Message passes, while a row that expected a
      // refusal fails here under its name.
      EXPECT_STREQ("", row.Message) << row.Name;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), row.Message) << row.Name;
    }
  }
}

// One row of the table of every setting (tests/data/settings.csv), which
// the Python tests read too.
struct TSettingRow {
  // Default stays text because it may be "-", for a setting that has none, as well as a number.
  std::string Name, Default;
  double Lo, Hi;
  bool Whole;
};

std::vector<TSettingRow> SettingsTable() {
  // If the file can't be opened, the loop ends at once and the table is empty; the check on the
  // number of rows in the test then fails.
  std::ifstream in(SAMPLEGEN_SETTINGS_TABLE);
  std::vector<TSettingRow> rows;
  bool header = true;
  for (std::string line; std::getline(in, line);) {
    // Blank lines and comment lines are dropped before the header is looked for, so comments may
    // stand above it. The first line left is the header.
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::istringstream fields(line);
    TSettingRow row;
    std::string lo, hi, whole;
    // Fields are cut at plain commas with no quoting, so their order is fixed and no field may
    // contain a comma.
    std::getline(fields, row.Name, ',');
    std::getline(fields, row.Default, ',');
    std::getline(fields, lo, ',');
    std::getline(fields, hi, ',');
    std::getline(fields, whole, ',');
    // A missing or wordy bound makes stod throw, which fails the test instead of passing as zero.
    row.Lo = std::stod(lo);
    row.Hi = std::stod(hi);
    row.Whole = whole == "1";
    rows.push_back(row);
  }
  return rows;
}

// The shortest text that reads back as the same double, so 5.0 gives "5" and 0.5 gives "0.5", the
// form compared with the table. to_chars writes no end mark, hence the length taken from res.ptr.
std::string Shortest(double v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

TEST(LibrarySettings, EveryDefaultAndBoundIsTheTables) {
  using samplegen::TSetting;
  const std::map<std::string, TSetting> settings = {
      {"size", TSetting::Size},         {"mean", TSetting::Mean}, {"variance", TSetting::Variance},
      {"accuracy", TSetting::Accuracy}, {"seed", TSetting::Seed}, {"samples", TSetting::Samples},
      {"skip", TSetting::Skip},         {"jobs", TSetting::Jobs}, {"radius", TSetting::Radius}};
  const TSampleOptions d;
  // Only settings that the options hold have a default to compare; samples, jobs and radius are
  // left out, and the test skips that check for them.
  const std::map<std::string, std::string> defaults = {
      {"size", std::to_string(d.Size())},
      {"mean", Shortest(d.Mean())},
      {"variance", Shortest(d.Variance())},
      {"accuracy", std::to_string(d.Accuracy())},
      {"seed", d.Seed() ? std::to_string(*d.Seed()) : "-"},
      {"skip", std::to_string(d.Skip())}};
  // The options' setter of each setting they hold (the seed's type is its
  // range).
  using TSetter = void (*)(TSampleOptions&, double);
  // The doubles are cast back to whole types, which loses nothing here: even 10^15 + 1 is below
  // 2^53 and exact as a double.
  const std::map<std::string, TSetter> setters = {
      {"size", [](TSampleOptions& o, double v) { o.SetSize(static_cast<int>(v)); }},
      {"mean", [](TSampleOptions& o, double v) { o.SetMean(v); }},
      {"variance", [](TSampleOptions& o, double v) { o.SetVariance(v); }},
      {"accuracy", [](TSampleOptions& o, double v) { o.SetAccuracy(static_cast<int>(v)); }},
      {"skip", [](TSampleOptions& o, double v) { o.SetSkip(static_cast<long long>(v)); }},
      {"radius", [](TSampleOptions& o, double v) {
         // The value under test comes second, after a good radius, so the check must go past the
         // first item.
         o.SetRadii({1.0, v});
       }}};
  const std::vector<TSettingRow> rows = SettingsTable();
  // A setting added on one side only changes one of the two counts, and a name the map doesn't
  // know makes at() throw below.
  ASSERT_EQ(rows.size(), settings.size());
  for (const TSettingRow& row : rows) {
    SCOPED_TRACE(row.Name);
    const TSetting setting = settings.at(row.Name);
    if (defaults.count(row.Name) != 0) {
      EXPECT_EQ(defaults.at(row.Name), row.Default);
    }
    const samplegen::TSettingBounds b = samplegen::Bounds(setting);
    EXPECT_EQ(b.Lo, row.Lo);
    EXPECT_EQ(b.Hi, row.Hi);
    EXPECT_EQ(b.Whole, row.Whole);
    // Each bound taken, the next value past it refused.
    const double below = row.Whole ? row.Lo - 1 : std::nextafter(row.Lo, -INFINITY);
    const double above = row.Whole ? row.Hi + 1 : std::nextafter(row.Hi, INFINITY);
    EXPECT_NO_THROW(samplegen::CheckNumber(setting, row.Lo, row.Name));
    EXPECT_NO_THROW(samplegen::CheckNumber(setting, row.Hi, row.Name));
    EXPECT_THROW(samplegen::CheckNumber(setting, below, row.Name), std::invalid_argument);
    EXPECT_THROW(samplegen::CheckNumber(setting, above, row.Name), std::invalid_argument);
    if (setters.count(row.Name) != 0) {
      TSampleOptions o;
      EXPECT_NO_THROW(setters.at(row.Name)(o, row.Lo));
      EXPECT_NO_THROW(setters.at(row.Name)(o, row.Hi));
      EXPECT_THROW(setters.at(row.Name)(o, below), std::invalid_argument);
      EXPECT_THROW(setters.at(row.Name)(o, above), std::invalid_argument);
    }
  }
}

// What options hold, setting by setting, to compare.
std::string Described(const TSampleOptions& o) {
  // Numbers print with the stream's usual six digits, enough for the short values used in these
  // tests; values that differ further on would look the same.
  std::ostringstream out;
  out << o.Size() << ' ' << o.Mean() << ' ' << o.Variance() << ' ' << o.Accuracy() << ' '
      << (o.Seed() ? std::to_string(*o.Seed()) : "-") << ' ' << o.Skip() << ' '
      << samplegen::MethodName(o.Method()) << " radii";
  for (const double r : o.Radii()) out << ' ' << r;
  return out.str();
}

// Some options to start from, none of them the default.
TSampleOptions Changed() {
  // Size and Radii are both set, 12 and two radii: the options keep the two side by side, and
  // Described shows them both.
  TSampleOptions o;
  o.SetSize(12).SetMean(3).SetVariance(1).SetAccuracy(5).SetSeed(8).SetSkip(4).SetRadii({1, 2});
  o.SetMethod(samplegen::TMethod::Continuous);
  return o;
}

TEST(LibraryOptions, CopiesAreIndependentAndTheDefaultsGoBack) {
  const TSampleOptions original = Changed();
  TSampleOptions copy = original;
  // Changes some fields and leaves others, so the copy shows both what it took from the original
  // and what is its own. The original is checked after this, when shared storage would show.
  copy.SetSize(20).SetRadii({}).ClearSeed().SetMethod(samplegen::TMethod::Sweep);
  EXPECT_EQ(Described(original), "12 3 1 5 8 4 continuous radii 1 2");
  EXPECT_EQ(Described(copy), "20 3 1 5 - 4 sweep radii");
  copy = original;
  EXPECT_EQ(Described(copy), Described(original));
  TSampleOptions moved = std::move(copy);
  EXPECT_EQ(Described(moved), Described(original));
  // Between the move and this assignment copy is not read, since its contents are unspecified
  // then.
  copy = original;  // a moved-from object takes a copy again
  EXPECT_EQ(Described(copy), Described(original));
}

// Expected holds index pairs counted from 0. They are compared as a list, so their order counts as
// well: the smaller index first within a pair, and {0, 2} before {1, 2}.
struct TContactsCase {
  const char* Name;
  samplegen::TSample Circles;
  std::vector<std::pair<std::size_t, std::size_t>> Expected;
  friend void PrintTo(const TContactsCase& c, std::ostream* os) { *os << c.Name; }
};

class LibraryContacts : public testing::TestWithParam<TContactsCase> {};

// The size of the rows below is 4 (|X| + |Y| + |R| of the second circle),
// so the tolerance is 4 * 2^-30.
TEST_P(LibraryContacts, AreThePairsWithinTheTolerance) {
  std::vector<std::pair<std::size_t, std::size_t>> got;
  for (const samplegen::TContact& c : samplegen::Contacts(GetParam().Circles)) {
    got.emplace_back(c.First, c.Second);
  }
  EXPECT_EQ(got, GetParam().Expected);
}

// With the tolerance at 4 * 2^-30 = 2^-28, a gap of 2^-29 is a contact and one of 2^-27 is not.
// The first two circles are 3 apart with radii adding to 2, so they don't touch. In Overlapping
// the third lies 1.5 from both: an overlap counts as a contact however deep it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryContacts,
    testing::Values(
        TContactsCase{"Touching", {{0, 0, 1}, {3, 0, 1}, {0, 2, 1}}, {{0, 2}}},
        TContactsCase{
            "GapWithinTheTolerance", {{0, 0, 1}, {3, 0, 1}, {0, 2 + 0x1p-29, 1}}, {{0, 2}}},
        TContactsCase{"GapPastTheTolerance", {{0, 0, 1}, {3, 0, 1}, {0, 2 + 0x1p-27, 1}}, {}},
        TContactsCase{"Overlapping", {{0, 0, 1}, {3, 0, 1}, {1.5, 0, 1}}, {{0, 2}, {1, 2}}},
        TContactsCase{"OneCircle", {{0, 0, 1}}, {}}),
    samplegen::testing_support::RowName());

// Equal circles by the continuous method: a hexagonal patch, every circle
// touching its neighbours there.
TEST(Library, ContinuousEqualCirclesTouchHexagonally) {
  // Variance 0 makes the radii equal. Nineteen circles fill a full hexagon, 1 + 6 + 12, and one
  // with k rings has 9k^2 + 3k contacts: for k = 2 that is 36 + 6 = 42. Another size would need
  // its own count.
  const samplegen::TSample s =
      samplegen::Sample(TSampleOptions().SetSize(19).SetMean(1).SetVariance(0).SetSeed(2).SetMethod(
          samplegen::TMethod::Continuous));
  EXPECT_EQ(samplegen::Contacts(s).size(), 42u);
}

// Set is a plain function pointer, so a row's lambda can't capture anything.
struct TBadOptionsCase {
  const char* Name;
  void (*Set)(TSampleOptions&);
  const char* Message;
  friend void PrintTo(const TBadOptionsCase& c, std::ostream* os) { *os << c.Name; }
};

class LibraryBadOptions : public testing::TestWithParam<TBadOptionsCase> {};

// A refused value throws in the batch's words and changes nothing.
TEST_P(LibraryBadOptions, ThrowInvalidArgumentInTheBatchsWords) {
  // Starting away from the defaults matters: a setter that reset the options on a refusal would go
  // unseen if they held the defaults already.
  TSampleOptions o = Changed();
  const std::string before = Described(o);
  try {
    GetParam().Set(o);
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().Message);
  }
  EXPECT_EQ(Described(o), before);
}

// Messages start with the name of the setting as the C++ setters spell it. Large numbers must
// appear in full, as in 1000000000000001, not rounded or with an exponent. In RadiiTooMany every
// radius is within range, so the count alone is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryBadOptions,
    testing::Values(
        TBadOptionsCase{"SizeZero", [](TSampleOptions& o) { o.SetSize(0); },
                        "Size takes a whole number from 1 to 1000000, not '0'"},
        TBadOptionsCase{"MeanNaN", [](TSampleOptions& o) { o.SetMean(std::nan("")); },
                        "Mean takes a number from 0.01 to 5, not 'nan'"},
        TBadOptionsCase{"VarianceNegative", [](TSampleOptions& o) { o.SetVariance(-0.5); },
                        "Variance takes a number from 0 to 5, not '-0.5'"},
        TBadOptionsCase{"AccuracySeven", [](TSampleOptions& o) { o.SetAccuracy(7); },
                        "Accuracy takes a whole number from 0 to 6, not '7'"},
        TBadOptionsCase{"SkipOnePastItsBound",
                        [](TSampleOptions& o) { o.SetSkip(1000000000000001); },
                        "Skip takes a whole number from 0 to 1000000000000000, not "
                        "'1000000000000001'"},
        TBadOptionsCase{"SkipNegative", [](TSampleOptions& o) { o.SetSkip(-1); },
                        "Skip takes a whole number from 0 to 1000000000000000, not '-1'"},
        TBadOptionsCase{"RadiusInfinite",
                        [](TSampleOptions& o) {
                          // Infinity is refused as out of range, shown as inf, and named by its
                          // place counted from 1.
                          o.SetRadii({1, 2, INFINITY});
                        },
                        "Radii: item 3, inf, is not a number from -100 to 100"},
        TBadOptionsCase{"MethodOutsideTheEnumeration",
                        [](TSampleOptions& o) { o.SetMethod(static_cast<samplegen::TMethod>(7)); },
                        "Method takes sweep or continuous, not '7'"},
        TBadOptionsCase{"RadiiTooMany",
                        [](TSampleOptions& o) { o.SetRadii(std::vector<double>(1000001, 1.0)); },
                        "Radii: more than 1000000 radii"}),
    samplegen::testing_support::RowName());

}  // namespace
