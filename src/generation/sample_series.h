// The samples of a seed's stream, one after another, as samplegen-batch
// writes them: sample k takes the draws that follow those of samples
// 1..k-1, so any number of threads, each on its own copy of the stream,
// gives the same samples. The library and the Python module serve this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "generation/random_stream.h"

namespace samplegen {

// What a series places. Settings are taken as given: the callers check them.
struct TSeriesSettings {
  int Size = 10;  // normal radii, when Radii is empty
  double Mean = 2.0;
  double Variance = 0.5;
  std::vector<double> Radii;  // placed in order, when not empty
  int Accuracy = 3;
  std::uint32_t Seed = 0;
  unsigned long long Skip = 0;  // samples of the stream passed over first
};

class TSampleSeries {
 public:
  explicit TSampleSeries(TSeriesSettings settings);

  // Circles a sample.
  std::size_t SampleSize() const;
  // Places the next `count` samples on up to `jobs` threads into `out`, x, y
  // and r of each circle in placement order, sample after sample
  // (count * SampleSize() * 3 doubles), and moves the series past them.
  void Next(std::size_t count, int jobs, double* out);

 private:
  // Places samples [first, first + count) of what remains, from `stream`
  // standing at the first of them.
  void PlaceRange(TRandomStream stream, std::size_t count, double* out) const;

  TSeriesSettings Settings_;
  unsigned long long DrawsPerSample_ = 0;
  // Invariant: Stream_ stands at the first draw of the next sample.
  TRandomStream Stream_;
};

}  // namespace samplegen
