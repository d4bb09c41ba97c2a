// How the time of one sample grows with its size: fresh samples of one
// continuing stream at N 80 ... 10 000 (mean 5, variance 5, accuracy 3), and
// the exponent of time against N fitted by least squares on the logarithms
// of the medians. At N 300 and 1 000 the straightforward engine places the
// stream's first sample; the fast engine places that very sample on a new
// placer beside it, and the ratio is theirs.
//
//   build-dev/bench/growth_bench                             # all, 5 repetitions
//   build-dev/bench/growth_bench --benchmark_filter=Fast     # the fast engine only
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "generation/placement/fast_placer.h"
#include "generation/sampler.h"
#include "median_reporter.h"
#include "support/reference_placer.h"

namespace {

constexpr int Sizes[] = {80, 300, 1000, 3000, 10000};
constexpr int ReferenceSizes[] = {300, 1000};
constexpr std::uint32_t Seed = 20261216;

template <typename Placer>
void FreshSamples(benchmark::State& state, int n) {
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
}

std::string Name(const char* engine, int n) {
  return std::string(engine) + "/N" + std::to_string(n);
}

void PrintGrowth(const samplegen::bench::TMedians& medians) {
  std::printf("\n%8s %14s %14s %14s %8s\n", "N", "fast median", "first sample", "reference",
              "ratio");
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  int points = 0;
  for (const int n : Sizes) {
    const auto f = medians.find(Name("Fast", n));
    if (f == medians.end()) continue;
    const auto first = medians.find(Name("FastFirst", n));
    const auto r = medians.find(Name("Reference", n));
    if (first == medians.end() || r == medians.end()) {
      std::printf("%8d %11.3f ms %14s %14s %8s\n", n, f->second * 1e3, "-", "-", "-");
    } else {
      std::printf("%8d %11.3f ms %11.3f ms %11.3f ms %7.0fx\n", n, f->second * 1e3,
                  first->second * 1e3, r->second * 1e3, r->second / first->second);
    }
    const double x = std::log(n), y = std::log(f->second);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
    ++points;
  }
  if (points >= 2) {
    const double slope = (points * sxy - sx * sy) / (points * sxx - sx * sx);
    std::printf("time ~ N^%.2f over N %d..%d\n", slope, Sizes[0], Sizes[std::size(Sizes) - 1]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const int n : Sizes) {
    benchmark::RegisterBenchmark(
        Name("Fast", n).c_str(),
        [n](benchmark::State& s) { FreshSamples<samplegen::TFastPlacer>(s, n); })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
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
  samplegen::bench::TMedianReporter reporter(PrintGrowth);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
