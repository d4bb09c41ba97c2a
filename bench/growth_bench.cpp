// How the time of one sample grows with its size: fresh samples of one
// continuing stream at N 1 000 ... 1 000 000 (mean 5, variance 5, accuracy
// 3), the exponent of time against N for each decade, from the medians, and
// the process's peak resident memory after each size. N 10^6 is placed once.
// At N 300 and 1 000 the straightforward engine places the stream's first
// sample; the fast engine places that very sample on a new placer beside
// it, and the ratio is theirs.
//
//   build-dev/bench/growth_bench                             # all, some minutes
//   build-dev/bench/growth_bench --benchmark_filter='Fast/'  # the fast engine only
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "generation/placement/fast_placer.h"
#include "generation/sampler.h"
#include "growth_table.h"
#include "support/reference_placer.h"

namespace {

using samplegen::bench::PeakMegabytes;
const auto Name = samplegen::bench::SizeName;

struct TSize {
  int N;
  int Repetitions;  // 1: placed once
};
constexpr TSize Sizes[] = {{1000, 5}, {10000, 5}, {100000, 3}, {1000000, 1}};
constexpr int ReferenceSizes[] = {300, 1000};
constexpr std::uint32_t Seed = 20261216;

std::map<int, double> Peaks;

template <typename Placer>
void FreshSamples(benchmark::State& state, int n, bool growth = false) {
  Placer placer;
  samplegen::TRandomStream random(Seed);
  samplegen::TSampler sampler(placer, random);
  sampler.Step = samplegen::StepFromSlider(3, samplegen::AccuracyMax);
  sampler.Limit = samplegen::NoLimit;  // as every sample outside the window
  for (auto _ : state) {
    sampler.CircleList.ClearCircles();
    sampler.PlaceSample(n, 5.0, 5.0, {});
    benchmark::DoNotOptimize(sampler.CircleList.Head());
  }
  state.counters["peak_MB"] = PeakMegabytes();
  if (growth) Peaks[n] = PeakMegabytes();
}

void Summary(const samplegen::bench::TMedians& medians) {
  std::vector<int> sizes;
  for (const TSize& size : Sizes) sizes.push_back(size.N);
  samplegen::bench::PrintGrowth(medians, "Fast", sizes, Peaks, "fast median");
  for (const int n : ReferenceSizes) {
    const auto first = medians.find(Name("FastFirst", n));
    const auto r = medians.find(Name("Reference", n));
    if (first == medians.end() || r == medians.end()) continue;
    std::printf("first sample at N %d: fast %.3f ms, straightforward %.3f ms, %.0fx\n", n,
                first->second * 1e3, r->second * 1e3, r->second / first->second);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const TSize& size : Sizes) {
    const int n = size.N;
    auto* b = benchmark::RegisterBenchmark(Name("Fast", n).c_str(), [n](benchmark::State& s) {
      FreshSamples<samplegen::TFastPlacer>(s, n, true);
    });
    b->Unit(benchmark::kSecond);
    if (size.Repetitions > 1) {
      b->Repetitions(size.Repetitions)->ReportAggregatesOnly(true);
    }
    if (n >= 100000) b->Iterations(1);
  }
  for (const int n : ReferenceSizes) {
    // The first sample of the stream on both engines: the same circles.
    benchmark::RegisterBenchmark(
        Name("FastFirst", n).c_str(),
        [n](benchmark::State& s) { FreshSamples<samplegen::TFastPlacer>(s, n); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark(
        Name("Reference", n).c_str(),
        [n](benchmark::State& s) { FreshSamples<samplegen::reference::TReferencePlacer>(s, n); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  samplegen::bench::TMedianReporter reporter(Summary);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
