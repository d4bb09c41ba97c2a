// samplegen as a library: circles packed greedily around an origin, placed
// exactly as the samplegen window and samplegen-batch place them, for normal
// radii or for a list of your own. No Qt, nothing but the standard library.
//
//   samplegen::TSampleOptions options;
//   options.Size = 1000;
//   options.Seed = 42;
//   for (const samplegen::TPlacedCircle& c : samplegen::Sample(options))
//     std::printf("%g %g %g\n", c.X, c.Y, c.R);
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "samplegen/export.h"
#include "samplegen/version.h"

namespace samplegen {

// One placed circle: its centre and radius in model units, y upwards. The
// first circle of a sample is at the origin.
struct TPlacedCircle {
  double X;
  double Y;
  double R;
};

// A sample: its circles in placement order.
using TSample = std::vector<TPlacedCircle>;

// What to place. The ranges are samplegen-batch's; a value outside its range
// makes the stream throw std::invalid_argument, whose what() reads as the
// batch's message ("Size takes a whole number from 1 to 100000, not '0'").
struct TSampleOptions {
  int Size = 10;          // circles a sample, 1..100000, with normal radii
  double Mean = 2.0;      // of the radius, 0.01..5
  double Variance = 0.5;  // of the radius, 0..5
  // When not empty, these radii (-100..100, at most 100000) are placed in
  // order instead of Size normal ones, each with its own start angle.
  std::vector<double> Radii;
  int Accuracy = 3;        // 0 (coarse) .. 6 (fine): the window's slider
  std::uint32_t Seed = 0;  // the stream's seed
  long long Skip = 0;      // samples of the stream passed over first, 0..1000000000
};

// The samples of one seed's stream, one after another: the same samples, in
// the same order, as samplegen-batch --seed S --skip K writes, whatever the
// number of threads.
class SAMPLEGEN_EXPORT TSampleStream {
 public:
  // Checks the options (std::invalid_argument) and moves past Skip samples.
  explicit TSampleStream(const TSampleOptions& options);
  ~TSampleStream();
  TSampleStream(TSampleStream&&) noexcept;
  TSampleStream& operator=(TSampleStream&&) noexcept;

  // Circles a sample.
  std::size_t SampleSize() const;
  // The next sample.
  TSample Next();
  // The next `count` samples, placed on up to `jobs` threads.
  std::vector<TSample> Next(std::size_t count, int jobs);

 private:
  class TImpl;
  std::unique_ptr<TImpl> Impl_;
};

// The first sample after options.Skip.
SAMPLEGEN_EXPORT TSample Sample(const TSampleOptions& options);

// The version of the library at run time, as SAMPLEGEN_VERSION was when it
// was built.
SAMPLEGEN_EXPORT const char* LibraryVersion();

}  // namespace samplegen
