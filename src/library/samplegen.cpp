/*
 * Puts the core's sampling, checks and parsing behind the library's public interface, turning the
 * core's own exceptions into std::invalid_argument. Options take a value only once it has passed
 * its check, and a stream starts from a copy of them. TSampleStream::Run is the path by which
 * every sample is made: it wraps the caller's sink in an adapter, lets RunSeries place the
 * samples, and moves the stream on only when the series completed. NextInto, Next and Sample are
 * Run with a sink that stores circles. The Check and Read functions share one lookup from a
 * setting to its range.
 */
#include "samplegen/samplegen.h"

#include <charconv>
#include <cstring>
#include <system_error>
#include <utility>

#include "generation/contacts.h"
#include "generation/escaped_argument.h"
#include "generation/random_stream.h"
#include "generation/sample_settings.h"
#include "generation/series_runner.h"

namespace samplegen {
inline namespace v3 {

namespace {

// A whole number as text, written out here: the standard library's integer
// formatting would put its digit table among the library's exported symbols.
std::string WholeText(int value) {
  const bool negative = value < 0;
  // Negated as unsigned, so that the lowest int, whose positive counterpart no int holds, comes
  // out right: -5 becomes 2^64 - 5, and 0 minus that is 5.
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                          : static_cast<unsigned long long>(value);
  std::string digits;
  // The test comes after the first digit, so 0 gives "0" and not an empty text.
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  return negative ? "-" + digits : digits;
}

// The core's words, as the standard exception every caller expects.
template <typename F>
auto Translated(F&& f) {
  // Only these two exceptions are turned into another; whatever else f throws passes through as it
  // is. The result is returned by value.
  try {
    return f();
  } catch (const EBadSetting& e) {
    throw std::invalid_argument(e.Message);
  } catch (const EBadRadii& e) {
    throw std::invalid_argument(e.Message);
  }
}

// The range of a setting of either kind. Whole tells which of the two is filled in; the other is
// left empty and must not be read.
struct TRange {
  bool Whole;
  TWholeRange WholeRange;
  TRealRange RealRange;
};

TRange RangeOf(TSetting setting) {
  switch (setting) {
    case TSetting::Size: return {true, SizeRange, {}};
    case TSetting::Mean: return {false, {}, MeanRange};
    case TSetting::Variance: return {false, {}, VarianceRange};
    case TSetting::Accuracy: return {true, AccuracyRange, {}};
    case TSetting::Seed: return {true, SeedRange, {}};
    case TSetting::Samples: return {true, SamplesRange, {}};
    case TSetting::Skip: return {true, SkipRange, {}};
    case TSetting::Jobs: return {true, JobsRange, {}};
    case TSetting::Radius: return {false, {}, RadiusRange};
  }
  // Reached only by a value cast from outside the enumeration.
  throw std::invalid_argument("no such setting");
}

void CheckJobs(int jobs) { CheckWhole(TSetting::Jobs, jobs, "jobs"); }

// The public sink behind the core's: each sample's circles as the header
// has them.
class TOuterSink final : public TSeriesSink {
 public:
  explicit TOuterSink(TSampleSink& outer) : Outer_(outer) {}
  bool WantsPlacements() const override { return Outer_.WantsStartAngles(); }
  std::string Take(std::uint64_t index, const TCircleList& circles,
                   const std::vector<TPlacement>& placements) override {
    // Both lists are local to the call, as samples arrive on several worker threads at once. The
    // outer sink is handed pointers into them, which are good only until its Take returns.
    std::vector<TPlacedCircle> placed;
    placed.reserve(circles.Count());
    for (const TCircle& c : circles) placed.push_back({c.X, c.Y, c.R});
    std::vector<double> angles;
    if (Outer_.WantsStartAngles()) {
      angles.reserve(placements.size());
      for (const TPlacement& p : placements) angles.push_back(p.StartAngle);
    }
    // A null pointer stands for "no angles": the sink did not ask for them, or there were no
    // placements.
    return Outer_.Take(index, placed.data(), angles.empty() ? nullptr : angles.data(),
                       placed.size());
  }
  bool Deliver(std::uint64_t first, std::vector<std::string>& texts) override {
    return Outer_.Deliver(first, texts);
  }

 private:
  TSampleSink& Outer_;
};

// x, y and r of every circle into a caller's array, each sample at its place.
class TArraySink final : public TSampleSink {
 public:
  TArraySink(double* out, std::size_t size) : Out_(out), Size_(size) {}
  std::string Take(unsigned long long index, const TPlacedCircle* circles, const double*,
                   std::size_t size) override {
    // index counts from the start of the run, not of the stream. With 50 circles a sample, sample
    // 2 starts at double 2 * 50 * 3 = 300 and ends before 450, so workers writing different
    // samples never touch the same element and need no lock.
    double* at = Out_ + static_cast<std::size_t>(index) * Size_ * 3;
    for (std::size_t i = 0; i < size; ++i) {
      *at++ = circles[i].X;
      *at++ = circles[i].Y;
      *at++ = circles[i].R;
    }
    return {};
  }

 private:
  double* Out_;
  std::size_t Size_;
};

// Each sample into its own element of a list made beforehand.
class TListSink final : public TSampleSink {
 public:
  explicit TListSink(std::vector<TSample>& samples) : Samples_(samples) {}
  std::string Take(unsigned long long index, const TPlacedCircle* circles, const double*,
                   std::size_t size) override {
    // Each worker assigns to a different element and the outer list keeps its length during the
    // run, so no lock is needed here either.
    Samples_[static_cast<std::size_t>(index)].assign(circles, circles + size);
    return {};
  }

 private:
  std::vector<TSample>& Samples_;
};

}  // namespace

// Invariant: every field holds a value its setter accepted (the defaults
// among them), so a stream needs no check of its own.
class TSampleOptions::TImpl {
 public:
  TSampleSettings Settings;  // the core's defaults
  std::optional<std::uint32_t> Seed;
  long long Skip = 0;
};

TSampleOptions::TSampleOptions() : Impl_(std::make_unique<TImpl>()) {}
TSampleOptions::~TSampleOptions() = default;
TSampleOptions::TSampleOptions(const TSampleOptions& other)
    : Impl_(std::make_unique<TImpl>(*other.Impl_)) {}
TSampleOptions& TSampleOptions::operator=(const TSampleOptions& other) {
  // A moved-from object has no settings left to assign over.
  if (this == &other) return *this;
  // Impl_ is null only after a move; such an object gets a new copy of the settings instead. The
  // object assigned from must still have its own.
  if (Impl_) {
    *Impl_ = *other.Impl_;
  } else {
    Impl_ = std::make_unique<TImpl>(*other.Impl_);
  }
  return *this;
}
// A move leaves the source with a null Impl_, which the setters and getters dereference: until it
// is assigned to again, it may only be destroyed.
TSampleOptions::TSampleOptions(TSampleOptions&&) noexcept = default;
TSampleOptions& TSampleOptions::operator=(TSampleOptions&&) noexcept = default;

TSampleOptions& TSampleOptions::SetSize(int size) {
  // The check throws before the field is written, here and in the setters below, so a refused
  // value leaves the options as they were.
  Translated([&] { CheckSetting("Size", size, SizeRange); });
  Impl_->Settings.Size = size;
  return *this;
}
TSampleOptions& TSampleOptions::SetMean(double mean) {
  Translated([&] { CheckSetting("Mean", mean, MeanRange); });
  Impl_->Settings.Mean = mean;
  return *this;
}
TSampleOptions& TSampleOptions::SetVariance(double variance) {
  Translated([&] { CheckSetting("Variance", variance, VarianceRange); });
  Impl_->Settings.Variance = variance;
  return *this;
}
TSampleOptions& TSampleOptions::SetRadii(std::vector<double> radii) {
  // An empty list skips the check and replaces whatever radii were set before.
  if (!radii.empty()) CheckRadii(radii, "Radii");
  Impl_->Settings.Radii = std::move(radii);
  return *this;
}
TSampleOptions& TSampleOptions::SetAccuracy(int accuracy) {
  Translated([&] { CheckSetting("Accuracy", accuracy, AccuracyRange); });
  Impl_->Settings.Accuracy = accuracy;
  return *this;
}
TSampleOptions& TSampleOptions::SetMethod(TMethod method) {
  // Only a value cast from outside the enumeration is refused.
  if (method != TMethod::Sweep && method != TMethod::Continuous) {
    throw std::invalid_argument(
        RangeMessage("Method", MethodWords, WholeText(static_cast<int>(method))));
  }
  Impl_->Settings.Method =
      method == TMethod::Sweep ? TPlacementMethod::Sweep : TPlacementMethod::Continuous;
  return *this;
}
TSampleOptions& TSampleOptions::SetSeed(std::uint32_t seed) {
  Impl_->Seed = seed;
  return *this;
}
// Streams made from now on draw their seed from EntropySeed; TSampleStream::Seed tells which one
// they got.
TSampleOptions& TSampleOptions::ClearSeed() {
  Impl_->Seed.reset();
  return *this;
}
TSampleOptions& TSampleOptions::SetSkip(long long skip) {
  Translated([&] { CheckSetting("Skip", skip, SkipRange); });
  Impl_->Skip = skip;
  return *this;
}

int TSampleOptions::Size() const { return Impl_->Settings.Size; }
double TSampleOptions::Mean() const { return Impl_->Settings.Mean; }
double TSampleOptions::Variance() const { return Impl_->Settings.Variance; }
const std::vector<double>& TSampleOptions::Radii() const { return Impl_->Settings.Radii; }
int TSampleOptions::Accuracy() const { return Impl_->Settings.Accuracy; }
TMethod TSampleOptions::Method() const {
  return Impl_->Settings.Method == TPlacementMethod::Sweep ? TMethod::Sweep : TMethod::Continuous;
}
std::optional<std::uint32_t> TSampleOptions::Seed() const { return Impl_->Seed; }
long long TSampleOptions::Skip() const { return Impl_->Skip; }

EStopped::EStopped() : std::runtime_error("samplegen: stopped before all samples were placed") {}

TSampleSink::~TSampleSink() = default;
// A sink that overrides neither this nor Deliver is passed null for the angles and never stops a
// series.
bool TSampleSink::WantsStartAngles() const { return false; }
bool TSampleSink::Deliver(unsigned long long, std::vector<std::string>&) { return true; }

class TSampleStream::TImpl {
 public:
  // Fields are initialised in the order of their declaration below: Seed must stay ahead of
  // Stream, which is built from it, and Position must be set before the body uses it.
  TImpl(const TSampleSettings& settings, std::optional<std::uint32_t> seed, long long skip)
      : Settings(settings),
        Seed(seed ? *seed : EntropySeed()),
        Stream(Seed),
        Position(static_cast<std::uint64_t>(skip)) {
    // Skipped samples are passed over by their draws, not placed. The product is a TDrawCount,
    // whose two 64-bit halves have room for more than 2^64 draws.
    Stream.Discard(TDrawCount::Product(Settings.DrawsPerSample(), Position));
  }

  TSampleSettings Settings;
  std::uint32_t Seed;
  // Invariant: Stream stands at the first draw of sample Position.
  TRandomStream Stream;
  // The index, within the whole stream, of the sample to be placed next.
  std::uint64_t Position;
  TProgress Progress;
};

// The settings are copied, so changing the options later does not affect this stream.
TSampleStream::TSampleStream(const TSampleOptions& options)
    : Impl_(std::make_unique<TImpl>(options.Impl_->Settings, options.Impl_->Seed,
                                    options.Impl_->Skip)) {}
TSampleStream::~TSampleStream() = default;
TSampleStream::TSampleStream(TSampleStream&&) noexcept = default;
TSampleStream& TSampleStream::operator=(TSampleStream&&) noexcept = default;

std::uint32_t TSampleStream::Seed() const { return Impl_->Seed; }
unsigned long long TSampleStream::Position() const { return Impl_->Position; }
std::size_t TSampleStream::SampleSize() const { return Impl_->Settings.SampleSize(); }

// Moves forward from where the stream stands, not from its start: a jump of 5 at position 10
// leaves it at 15. Stream and Position have to move together.
void TSampleStream::Jump(long long samples) {
  Translated([&] { CheckSetting("Jump", samples, SkipRange); });
  const auto k = static_cast<std::uint64_t>(samples);
  Impl_->Stream.Discard(TDrawCount::Product(Impl_->Settings.DrawsPerSample(), k));
  Impl_->Position += k;
}

void TSampleStream::SetProgress(TProgress progress) { Impl_->Progress = std::move(progress); }

void TSampleStream::Run(unsigned long long count, int jobs, TSampleSink& sink) {
  CheckJobs(jobs);
  TOuterSink outer(sink);
  TSeriesControl control;
  // Without a progress callback Tick stays empty, which RunSeries takes to mean that nobody can
  // stop the series that way.
  if (Impl_->Progress) {
    control.Tick = [this, count](std::uint64_t done) { return Impl_->Progress(done, count); };
  }
  // The stream itself is not advanced by the series, which takes it by const reference. When the
  // run is stopped or something throws, the stream still stands at its old position, and the next
  // Run places the same samples again, though the sink may already have taken some of them.
  if (RunSeries(Impl_->Settings, Impl_->Stream, count, jobs, outer, control) !=
      TSeriesEnd::Completed) {
    throw EStopped();
  }
  Impl_->Stream.Discard(TDrawCount::Product(Impl_->Settings.DrawsPerSample(), count));
  Impl_->Position += count;
}

// out must have room for count * SampleSize() * 3 doubles. After an exception it may be partly
// written.
void TSampleStream::NextInto(std::size_t count, int jobs, double* out) {
  TArraySink sink(out, SampleSize());
  Run(count, jobs, sink);
}

std::vector<TSample> TSampleStream::Next(std::size_t count, int jobs) {
  // The list has its full length before any worker starts, since the sink assigns to elements and
  // adds none.
  std::vector<TSample> samples(count);
  TListSink sink(samples);
  Run(count, jobs, sink);
  return samples;
}

// front() refers into a temporary list, so the sample is moved out before that list goes.
TSample TSampleStream::Next() { return std::move(Next(1, 1).front()); }

TSample Sample(const TSampleOptions& options) { return TSampleStream(options).Next(); }

const char* LibraryVersion() { return SAMPLEGEN_VERSION; }

const char* RangeWords(TSetting setting) {
  const TRange r = RangeOf(setting);
  return r.Whole ? r.WholeRange.Words : r.RealRange.Words;
}

TSettingBounds Bounds(TSetting setting) {
  const TRange r = RangeOf(setting);
  if (!r.Whole) return {r.RealRange.Lo, r.RealRange.Hi, false};
  return {static_cast<double>(r.WholeRange.Lo), static_cast<double>(r.WholeRange.Hi), true};
}

void CheckWhole(TSetting setting, long long value, const std::string& name) {
  const TRange r = RangeOf(setting);
  Translated([&] {
    if (r.Whole) {
      CheckSetting(name, value, r.WholeRange);
    } else {
      CheckSetting(name, static_cast<double>(value), r.RealRange);
    }
  });
}

void CheckNumber(TSetting setting, double value, const std::string& name) {
  const TRange r = RangeOf(setting);
  Translated([&] {
    // The order of the tests matters. NaN fails the first, and the two bounds keep out what a long
    // long cannot hold, for which the cast would be undefined: -2^63 fits, 2^63 does not. Then 2.5
    // is refused because it casts to 2, while 3.0 passes.
    if (r.Whole) {
      // A whole setting takes only a whole value that a long long holds.
      const bool whole = value == value && value >= -0x1p63 && value < 0x1p63 &&
                         static_cast<double>(static_cast<long long>(value)) == value;
      if (!whole) {
        // to_chars gives the shortest text that reads back as the same double, well within 64
        // characters, and writes no closing zero, so the string is cut at res.ptr.
        char shown[64];
        const auto res = std::to_chars(shown, shown + sizeof shown, value);
        throw EBadSetting{RangeMessage(name, r.WholeRange.Words, std::string(shown, res.ptr))};
      }
      CheckSetting(name, static_cast<long long>(value), r.WholeRange);
    } else {
      CheckSetting(name, value, r.RealRange);
    }
  });
}

namespace {

// The whole text must be one number. from_chars skips no leading space and takes no plus sign, so
// " 5" and "+5" are refused; "12x" stops early and fails on ptr. A number too large for T fails on
// ec.
template <typename T>
T ReadAs(const char* text, const std::string& name, const char* words) {
  T value{};
  const char* end = text + std::strlen(text);
  const auto [ptr, ec] = std::from_chars(text, end, value);
  if (ec != std::errc() || ptr != end || *text == '\0') {
    throw std::invalid_argument(RangeMessage(name, words, EscapedArgument(text)));
  }
  return value;
}

}  // namespace

long long ReadWhole(TSetting setting, const char* text, const std::string& name) {
  const TRange r = RangeOf(setting);
  const long long value = ReadAs<long long>(text, name, RangeWords(setting));
  if (r.Whole ? !r.WholeRange.Holds(value) : !r.RealRange.Holds(static_cast<double>(value))) {
    throw std::invalid_argument(RangeMessage(name, RangeWords(setting), EscapedArgument(text)));
  }
  return value;
}

double ReadNumber(TSetting setting, const char* text, const std::string& name) {
  const TRange r = RangeOf(setting);
  // A whole setting is read as an integer, so "1e3" is refused here although CheckNumber would
  // take 1000.0 as whole.
  if (r.Whole) return static_cast<double>(ReadWhole(setting, text, name));
  const double value = ReadAs<double>(text, name, RangeWords(setting));
  if (!r.RealRange.Holds(value)) {
    throw std::invalid_argument(RangeMessage(name, RangeWords(setting), EscapedArgument(text)));
  }
  return value;
}

std::vector<double> ReadRadii(std::string_view text) {
  return Translated([&] { return ParseRadii(text); });
}

void CheckRadii(const std::vector<double>& radii, const std::string& name) {
  try {
    // The qualified name with one argument reaches the core's check; unqualified, lookup would
    // stop at this two-argument function.
    samplegen::CheckRadii(radii);
  } catch (const EBadRadii& e) {
    throw std::invalid_argument(name + ": " + e.Message);
  }
}

std::string PrintableWord(const std::string& word) { return EscapedArgument(word); }

TMethod ReadMethod(const char* text, const std::string& name) {
  // The names must match exactly, case included, and their order in MethodNames must agree with
  // MethodName below.
  if (std::strcmp(text, MethodNames[0]) == 0) return TMethod::Sweep;
  if (std::strcmp(text, MethodNames[1]) == 0) return TMethod::Continuous;
  throw std::invalid_argument(RangeMessage(name, MethodWords, EscapedArgument(text)));
}

const char* MethodName(TMethod method) {
  switch (method) {
    case TMethod::Sweep: return MethodNames[0];
    case TMethod::Continuous: return MethodNames[1];
  }
  throw std::invalid_argument("method takes " + std::string(MethodWords) + ", not " +
                              WholeText(static_cast<int>(method)));
}

std::vector<TContact> Contacts(const TSample& sample) {
  std::vector<TContact> out;
  for (const TContactPair& c : FindContacts(sample, sample.size())) {
    out.push_back({c.First, c.Second});
  }
  return out;
}

int DefaultJobs() { return HardwareJobs(); }

}  // namespace v3
}  // namespace samplegen
