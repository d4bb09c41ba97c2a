// Whole samples as users draw them: each iteration places the next sample of
// one continuing stream, so no two iterations place the same circles. Both
// engines start from the same seed and place the same number of samples a
// repetition, so they time the very same samples. Beside them, the first
// sample of a new placer (its tables made afresh), as a new process meets it.
// After the runs it prints, per case, the median time of each and their ratio.
//
//   build-dev/bench/placement_bench                      # all cases
//   build-dev/bench/placement_bench --benchmark_filter=Fast
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "generation/placement/fast_placer.h"
#include "generation/sampler.h"
#include "median_reporter.h"
#include "support/reference_placer.h"

namespace {

struct TCase {
  const char* Name;
  int N;
  double Mean;
  double Variance;
  int Position;
  int Samples;  // a repetition's samples, for both engines alike
};

constexpr TCase Cases[] = {
    {"a_N80_M5_V5_P6", 80, 5.0, 5.0, 6, 3},
    {"b_N80_M5_V5_P3", 80, 5.0, 5.0, 3, 200},
    {"c_N10_M2_V05_P3", 10, 2.0, 0.5, 3, 20000},
};

constexpr std::uint32_t Seed = 20261215;

template <typename Placer>
void FreshSamples(benchmark::State& state, const TCase& c) {
  Placer placer;                          // kept across samples, as the window keeps its placer
  samplegen::TRandomStream random(Seed);  // and continues its one stream
  samplegen::TSampler sampler(placer, random);
  sampler.Step = samplegen::StepFromSlider(c.Position, 6);
  for (auto _ : state) {
    sampler.CircleList.ClearCircles();
    sampler.PlaceSample(c.N, c.Mean, c.Variance, {});
    benchmark::DoNotOptimize(sampler.CircleList.Head());
  }
}

// The first sample of a placer made for it, as a new process places it.
void FirstSample(benchmark::State& state, const TCase& c) {
  for (auto _ : state) {
    samplegen::TFastPlacer placer;
    samplegen::TRandomStream random(Seed);
    samplegen::TSampler sampler(placer, random);
    sampler.Step = samplegen::StepFromSlider(c.Position, 6);
    sampler.PlaceSample(c.N, c.Mean, c.Variance, {});
    benchmark::DoNotOptimize(sampler.CircleList.Head());
  }
}

// The medians of each case and their ratio, after the usual output.
void PrintRatios(const samplegen::bench::TMedians& medians) {
  std::printf("\n%-18s %8s %14s %14s %10s %14s\n", "case", "samples", "fast median", "reference",
              "ratio", "first sample");
  for (const TCase& c : Cases) {
    const auto f = medians.find(std::string("Fast/") + c.Name);
    const auto r = medians.find(std::string("Reference/") + c.Name);
    const auto first = medians.find(std::string("FirstSample/") + c.Name);
    if (f == medians.end()) continue;
    std::printf("%-18s %8d %11.3f us ", c.Name, c.Samples, f->second * 1e6);
    if (r == medians.end()) {
      std::printf("%14s %10s ", "-", "-");
    } else {
      std::printf("%11.3f ms %9.0fx ", r->second * 1e3, r->second / f->second);
    }
    if (first != medians.end()) std::printf("%11.3f us", first->second * 1e6);
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const TCase& c : Cases) {
    benchmark::RegisterBenchmark(
        (std::string("Fast/") + c.Name).c_str(),
        [&c](benchmark::State& s) { FreshSamples<samplegen::TFastPlacer>(s, c); })
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(c.Samples)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    // The straightforward engine takes seconds a sample at the finest step.
    benchmark::RegisterBenchmark(
        (std::string("Reference/") + c.Name).c_str(),
        [&c](benchmark::State& s) { FreshSamples<samplegen::reference::TReferencePlacer>(s, c); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(c.Samples)
        ->Repetitions(c.Position == 6 ? 3 : 5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark((std::string("FirstSample/") + c.Name).c_str(),
                                 [&c](benchmark::State& s) { FirstSample(s, c); })
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  samplegen::bench::TMedianReporter reporter(PrintRatios);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
