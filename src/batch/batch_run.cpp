/*
 * Formats placed samples as text and drives the library's stream through a run. RunSamples hands
 * the stream a TBatchSink and a progress callback; the sink's Take turns a sample into text
 * through FormatSample, and its Deliver passes finished texts on to the caller's hook. A stopped
 * run comes back from the stream as EStopped, which RunSamples turns into false.
 */
#include "batch/batch_run.h"

#include <charconv>
#include <cmath>

#include "output/coord_text.h"
#include "output/svg_drawing.h"

namespace samplegen::batch {

std::string HexFloat(double v) {
  char buf[64];
  // to_chars writes no 0x, and the sign must stand before it, so the sign is taken off and put
  // back by hand: -1.5 gives -0x1.8p+0. signbit also keeps the minus of -0.0, which v < 0 would
  // miss.
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::hex);
  return std::string(std::signbit(v) ? "-0x" : "0x") + std::string(buf, res.ptr);
}

namespace {

// A sample's circles as the writers take them: a range.
struct TCircles {
  const TPlacedCircle* First;
  std::size_t Size;
  const TPlacedCircle* begin() const { return First; }
  const TPlacedCircle* end() const { return First + Size; }
};

// Formats each sample on the thread that placed it, and passes the texts on
// to the run's hooks in order.
class TBatchSink final : public TSampleSink {
 public:
  // Keeps references only, so the options and hooks must outlive the sink.
  TBatchSink(const TOptions& options, const TRunHooks& hooks) : Options_(options), Hooks_(hooks) {}
  bool WantsStartAngles() const override { return Options_.Trace; }
  std::string Take(unsigned long long, const TPlacedCircle* circles, const double* startAngles,
                   std::size_t size) override {
    return FormatSample(circles, startAngles, size, Options_);
  }
  bool Deliver(unsigned long long first, std::vector<std::string>& texts) override {
    // Unlike Tick, Deliver is called without a test for being empty, so it must be set.
    return Hooks_.Deliver(texts, first);
  }

 private:
  const TOptions& Options_;
  const TRunHooks& Hooks_;
};

}  // namespace

std::string FormatSample(const TPlacedCircle* circles, const double* startAngles, std::size_t size,
                         const TOptions& options) {
  const TCircles sample{circles, size};
  if (options.Contacts) {
    std::string out = options.Format == TFormat::Csv ? "i,j\n" : "";
    const char gap = options.Format == TFormat::Csv ? ',' : '\t';
    for (const TContact& c : Contacts(TSample(circles, circles + size))) {
      // Contacts counts circles from 0, the output from 1.
      out += std::to_string(c.First + 1);
      out += gap;
      out += std::to_string(c.Second + 1);
      out += '\n';
    }
    return out;
  }
  if (options.Format == TFormat::Svg) return SampleSvg(sample);
  if (options.Format == TFormat::Csv) return CoordCsv(sample, options.Radii);
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    const TPlacedCircle& c = circles[i];
    if (options.Trace) {
      // The only use of startAngles; WantsStartAngles asks the stream for them in just this case.
      out += HexFloat(startAngles[i]) + ' ' + HexFloat(c.R) + ' ' + HexFloat(c.X) + ' ' +
             HexFloat(c.Y) + '\n';
      continue;
    }
    out += FormatCoord(c.X);
    out += '\t';
    out += FormatCoord(c.Y);
    if (options.Radii) {
      out += '\t';
      out += FormatCoord(c.R);
    }
    out += '\n';
  }
  // Works on the finished text, where tabs part the fields, so new commas cannot be taken for
  // separators.
  if (options.DecimalComma) PointsToCommas(out);
  return out;
}

bool RunSamples(TSampleStream& stream, const TOptions& options, int jobs, const TRunHooks& hooks) {
  TBatchSink sink(options, hooks);
  stream.SetProgress(
      [&](unsigned long long done, unsigned long long) { return !hooks.Tick || hooks.Tick(done); });
  try {
    stream.Run(static_cast<unsigned long long>(options.Samples), jobs, sink);
  } catch (const EStopped&) {
    return false;
  }
  return true;
}

}  // namespace samplegen::batch
