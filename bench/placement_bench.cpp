// Whole samples as users draw them: each iteration places the next sample of
// one continuing stream, so no two iterations place the same circles. Both
// engines start from the same seed, so they place the same sequence of
// samples (the straightforward one only its first few where it is slow).
// After the runs it prints, per case, the median time of each and their ratio.
//
//   build-dev/bench/placement_bench                      # all cases, 5 repetitions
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
};

constexpr TCase Cases[] = {
    {"a_N80_M5_V5_P6", 80, 5.0, 5.0, 6},
    {"b_N80_M5_V5_P3", 80, 5.0, 5.0, 3},
    {"c_N10_M2_V05_P3", 10, 2.0, 0.5, 3},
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

// The medians of each case and their ratio, after the usual output.
void PrintRatios(const samplegen::bench::TMedians& medians) {
  std::printf("\n%-18s %14s %14s %10s\n", "case", "fast median", "reference", "ratio");
  for (const TCase& c : Cases) {
    const auto f = medians.find(std::string("Fast/") + c.Name);
    const auto r = medians.find(std::string("Reference/") + c.Name);
    if (f == medians.end()) continue;
    if (r == medians.end()) {
      std::printf("%-18s %11.3f us %14s %10s\n", c.Name, f->second * 1e6, "-", "-");
    } else {
      std::printf("%-18s %11.3f us %11.3f ms %9.0fx\n", c.Name, f->second * 1e6, r->second * 1e3,
                  r->second / f->second);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const TCase& c : Cases) {
    benchmark::RegisterBenchmark(
        (std::string("Fast/") + c.Name).c_str(),
        [&c](benchmark::State& s) { FreshSamples<samplegen::TFastPlacer>(s, c); })
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    auto* ref = benchmark::RegisterBenchmark(
        (std::string("Reference/") + c.Name).c_str(),
        [&c](benchmark::State& s) { FreshSamples<samplegen::reference::TReferencePlacer>(s, c); });
    ref->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
    if (c.Position == 6) ref->Iterations(1);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  samplegen::bench::TMedianReporter reporter(PrintRatios);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
