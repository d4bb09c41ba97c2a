// samplegen as a library: circles packed greedily around an origin, placed
// exactly as the samplegen window and samplegen-batch place them, for normal
// radii or for a list of your own. No Qt, nothing but the standard library.
//
//   const auto options = samplegen::TSampleOptions().SetSize(1000).SetSeed(42);
//   for (const samplegen::TPlacedCircle& c : samplegen::Sample(options))
//     std::printf("%g %g %g\n", c.X, c.Y, c.R);
//
// Threads: a TSampleStream is used by one thread at a time; different
// streams may be used on different threads at once, and the free functions
// from any thread. A call that places samples may run them on threads of
// its own, and joins them all before it returns or throws.
//
// C++17 is enough for these headers. Everything is in the inline namespace
// samplegen::v3, the ABI's version (the library's soname), so that a
// program built against another ABI fails to link rather than misbehaving.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "samplegen/export.h"
#include "samplegen/settings.h"
#include "samplegen/version.h"

namespace samplegen {
inline namespace v3 {

// One placed circle: its centre and radius in model units, y upwards. The
// first circle of a sample is at the origin.
struct TPlacedCircle {
  double X;
  double Y;
  double R;
};

// A sample: its circles in placement order.
using TSample = std::vector<TPlacedCircle>;

// How each circle finds its place. Sweep, the default and the window's way:
// the nearest free spot that a sweep of directions finds, at the
// accuracy's step. Continuous: the free point of the plane nearest the
// origin, touching the circles around it (equal distances go to the
// smaller polar angle), which no step or unit changes and where the
// accuracy does not apply. Both take the same draws, so one seed gives the
// same radii by either.
enum class TMethod { Sweep, Continuous };

// Two circles of a sample that touch, by their places in it (from 0),
// First < Second.
struct TContact {
  std::size_t First;
  std::size_t Second;
};

// What to place: every setting with its default, each setter checking its
// value. A value outside its range throws std::invalid_argument, whose
// what() reads as the batch's message ("Size takes a whole number from 1 to
// 1000000, not '0'"), and leaves the options as they were; so options always
// hold settings a stream can place. Setters return the options, to chain:
//
//   samplegen::TSampleOptions().SetSize(80).SetMean(5).SetSeed(42)
//
// The settings live behind a pointer, so that later ones join without
// changing the class's size or layout. Copies are independent. A moved-from
// TSampleOptions may only be assigned to or destroyed. Like any standard
// type, one object is for one thread at a time while it changes, and for
// any number while it is only read.
class SAMPLEGEN_EXPORT TSampleOptions {
 public:
  TSampleOptions();
  ~TSampleOptions();
  TSampleOptions(const TSampleOptions& other);
  TSampleOptions& operator=(const TSampleOptions& other);
  TSampleOptions(TSampleOptions&& other) noexcept;
  TSampleOptions& operator=(TSampleOptions&& other) noexcept;

  // Circles a sample with normal radii: 1..1000000, 10 by default.
  TSampleOptions& SetSize(int size);
  [[nodiscard]] int Size() const;
  // The mean of the normal radii: 0.01..5, 2 by default.
  TSampleOptions& SetMean(double mean);
  [[nodiscard]] double Mean() const;
  // Their variance: 0..5, 0.5 by default.
  TSampleOptions& SetVariance(double variance);
  [[nodiscard]] double Variance() const;
  // Radii of one's own (1 to 1000000 of them, each -100..100), placed in
  // order instead of Size normal ones, each with its own start angle. An
  // empty list, the default, goes back to normal radii.
  TSampleOptions& SetRadii(std::vector<double> radii);
  [[nodiscard]] const std::vector<double>& Radii() const;
  // 0 (coarse) .. 6 (fine), the window's slider: 3 by default.
  TSampleOptions& SetAccuracy(int accuracy);
  [[nodiscard]] int Accuracy() const;
  // How circles are placed: TMethod::Sweep by default.
  TSampleOptions& SetMethod(TMethod method);
  [[nodiscard]] TMethod Method() const;
  // The stream's seed. Without one, the default, the stream takes its seed
  // from the operating system's entropy (std::random_device), and
  // TSampleStream::Seed() tells it.
  TSampleOptions& SetSeed(std::uint32_t seed);
  TSampleOptions& ClearSeed();
  [[nodiscard]] std::optional<std::uint32_t> Seed() const;
  // Samples of the stream passed over first: 0..10^15, 0 by default.
  TSampleOptions& SetSkip(long long skip);
  [[nodiscard]] long long Skip() const;

 private:
  class TImpl;
  std::unique_ptr<TImpl> Impl_;
  friend class TSampleStream;  // takes the settings as they are held
};

// What a call throws when its progress callback, or a sink, asked it to
// stop. The stream is then where it was before the call.
class SAMPLEGEN_EXPORT EStopped : public std::runtime_error {
 public:
  EStopped();
};

// Called on the calling thread while samples are placed, about ten times a
// second and when the last is done: samples done and samples asked for.
// Returning false stops the call with EStopped.
using TProgress = std::function<bool(unsigned long long done, unsigned long long total)>;

// Where TSampleStream::Run hands its samples, for a caller that would
// rather not hold them all (samplegen-batch writes them out as they come).
class SAMPLEGEN_EXPORT TSampleSink {
 public:
  virtual ~TSampleSink();

  // Whether Take is to get each circle's start angle too.
  virtual bool WantsStartAngles() const;
  // On a placing thread, once for each sample, in any order and for several
  // samples at once: sample `index` of the call (from 0), its `size`
  // circles, and their start angles when asked for (else null). Returns what
  // the sample adds to the ordered output, or nothing.
  virtual std::string Take(unsigned long long index, const TPlacedCircle* circles,
                           const double* startAngles, std::size_t size) = 0;
  // On the calling thread, in order: what samples first, first + 1, ...
  // returned from Take. Returning false stops the call with EStopped.
  virtual bool Deliver(unsigned long long first, std::vector<std::string>& texts);
};

// The samples of one seed's stream, one after another: the same samples, in
// the same order, as samplegen-batch --seed S --skip K writes, whatever the
// number of threads. A call that throws leaves the stream where it was.
// Each call is for one thread at a time on one stream (see above); Seed,
// Position and SampleSize only read, and may be called by several threads
// while no other call runs.
class SAMPLEGEN_EXPORT TSampleStream {
 public:
  // A stream of the options' samples, moved past Skip of them.
  explicit TSampleStream(const TSampleOptions& options);
  ~TSampleStream();
  TSampleStream(TSampleStream&&) noexcept;
  TSampleStream& operator=(TSampleStream&&) noexcept;

  // The seed of the stream, given or drawn.
  [[nodiscard]] std::uint32_t Seed() const;
  // Samples of the stream passed so far: skipped, jumped over or placed.
  [[nodiscard]] unsigned long long Position() const;
  // Circles a sample.
  [[nodiscard]] std::size_t SampleSize() const;

  // Passes over `samples` samples (0..10^15) in a few milliseconds, however
  // many: the stream then stands where placing them would have left it.
  void Jump(long long samples);
  // The callback of every later call that places samples; an empty one for
  // none.
  void SetProgress(TProgress progress);

  // The next sample.
  [[nodiscard]] TSample Next();
  // The next `count` samples, placed on up to `jobs` threads (1..256).
  [[nodiscard]] std::vector<TSample> Next(std::size_t count, int jobs);
  // The same into `out`: x, y and r of each circle, sample after sample
  // (count * SampleSize() * 3 doubles).
  void NextInto(std::size_t count, int jobs, double* out);
  // The next `count` samples, each handed to the sink as it is placed.
  void Run(unsigned long long count, int jobs, TSampleSink& sink);

 private:
  class TImpl;
  std::unique_ptr<TImpl> Impl_;
};

// The first sample after options.Skip.
[[nodiscard]] SAMPLEGEN_EXPORT TSample Sample(const TSampleOptions& options);

// The circles of a sample that touch: the pairs whose gap |C_i - C_j| -
// R_i - R_j is at most 2^-30 (about 9.3e-10) of the sample's size, the
// largest |X| + |Y| + |R| of its circles; in order of First, then Second.
// The continuous method places each circle far closer than that to those
// it touches; the sweep's circles seldom touch.
[[nodiscard]] SAMPLEGEN_EXPORT std::vector<TContact> Contacts(const TSample& sample);

// The version of the library at run time, as SAMPLEGEN_VERSION was when it
// was built.
[[nodiscard]] SAMPLEGEN_EXPORT const char* LibraryVersion();

}  // namespace v3
}  // namespace samplegen
