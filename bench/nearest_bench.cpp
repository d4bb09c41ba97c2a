// The continuous rule's engine on fresh samples of one continuing stream
// (mean 5, variance 5): per sample at N 80, and at N 10^4, 10^5 and 10^6 (the
// last placed once) with the exponent of each step from the medians and the
// peak resident memory; beside it, in the same run, the sweep (accuracy 3)
// on the same stream at N 80 and 10^4; and the straightforward search of
// the tests against the engine on the stream's first sample at N 300, each
// on a new placer, so that both place the same circles. evaluated_per_circle
// counts the circles whose candidates a placement tried.
//
//   build-dev/bench/nearest_bench --benchmark_filter=-N1000000   # all but 10^6, some minutes
//   build-dev/bench/nearest_bench --benchmark_filter='N80/'      # the small samples
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "generation/placement/fast_placer.h"
#include "generation/placement/nearest/nearest_engine.h"
#include "generation/sampler.h"
#include "growth_table.h"
#include "support/nearest_reference.h"

namespace {

using samplegen::bench::PeakMegabytes;
const auto Name = samplegen::bench::SizeName;

struct TSize {
  int N;
  int Repetitions;  // 1: placed once
};
constexpr TSize Sizes[] = {{10000, 3}, {100000, 1}, {1000000, 1}};
constexpr std::uint32_t Seed = 20261217;

std::map<int, double> Peaks;

void Continuous(benchmark::State& state, int n) {
  samplegen::nearest::TNearestEngine engine;
  samplegen::TRandomStream random(Seed);
  samplegen::TSampler sampler(engine, random);
  std::uint64_t evaluated = 0, circles = 0;
  samplegen::TSampleHooks hooks;
  hooks.Placed = [&](const samplegen::TPlacement&) {
    evaluated += engine.Evaluated();
    ++circles;
  };
  for (auto _ : state) {
    sampler.CircleList.ClearCircles();
    sampler.PlaceSample(n, 5.0, 5.0, hooks);
    benchmark::DoNotOptimize(sampler.CircleList.Head());
  }
  state.counters["evaluated_per_circle"] =
      static_cast<double>(evaluated) / static_cast<double>(circles);
  state.counters["peak_MB"] = PeakMegabytes();
  Peaks[n] = PeakMegabytes();
}

// The stream's first sample, on a new placer each time.
template <typename TPlacer>
void FirstSample(benchmark::State& state, int n) {
  for (auto _ : state) {
    TPlacer placer;
    samplegen::TRandomStream random(Seed);
    samplegen::TSampler sampler(placer, random);
    sampler.PlaceSample(n, 5.0, 5.0, {});
    benchmark::DoNotOptimize(sampler.CircleList.Head());
  }
}

void Sweep(benchmark::State& state, int n) {
  samplegen::TFastPlacer placer;
  samplegen::TRandomStream random(Seed);
  samplegen::TSampler sampler(placer, random);
  sampler.Step = samplegen::StepFromSlider(3, samplegen::AccuracyMax);
  sampler.Limit = samplegen::NoLimit;
  for (auto _ : state) {
    sampler.CircleList.ClearCircles();
    sampler.PlaceSample(n, 5.0, 5.0, {});
    benchmark::DoNotOptimize(sampler.CircleList.Head());
  }
}

void Summary(const samplegen::bench::TMedians& medians) {
  std::vector<int> sizes;
  for (const TSize& size : Sizes) sizes.push_back(size.N);
  samplegen::bench::PrintGrowth(medians, "Continuous", sizes, Peaks, "median");
  const auto engine = medians.find(Name("EngineFirst", 300));
  const auto straight = medians.find(Name("Straightforward", 300));
  if (engine != medians.end() && straight != medians.end()) {
    std::printf("first sample at N 300: engine %.3f ms, straightforward %.3f ms, %.0fx\n",
                engine->second * 1e3, straight->second * 1e3, straight->second / engine->second);
  }
  const auto first = medians.find(Name("Continuous", 10000));
  const auto last = medians.find(Name("Continuous", 1000000));
  if (first != medians.end() && last != medians.end()) {
    std::printf("exponent from 10^4 to 10^6: %.2f\n",
                std::log(last->second / first->second) / std::log(100.0));
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("Continuous/N80", [](benchmark::State& s) { Continuous(s, 80); })
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("Sweep/N80", [](benchmark::State& s) { Sweep(s, 80); })
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
  for (const TSize& size : Sizes) {
    const int n = size.N;
    auto* b = benchmark::RegisterBenchmark(Name("Continuous", n).c_str(),
                                           [n](benchmark::State& s) { Continuous(s, n); });
    b->Unit(benchmark::kSecond)->Iterations(1);
    if (size.Repetitions > 1) b->Repetitions(size.Repetitions)->ReportAggregatesOnly(true);
  }
  benchmark::RegisterBenchmark(
      "EngineFirst/N300",
      [](benchmark::State& s) { FirstSample<samplegen::nearest::TNearestEngine>(s, 300); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark(
      "Straightforward/N300",
      [](benchmark::State& s) { FirstSample<samplegen::reference::TNearestReference>(s, 300); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("Sweep/N10000", [](benchmark::State& s) { Sweep(s, 10000); })
      ->Unit(benchmark::kSecond)
      ->Iterations(1)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  samplegen::bench::TMedianReporter reporter(Summary);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
