// Throughput of the batch command's run on one thread and on two, on the
// same samples of one seed's stream: N 80, mean 5, variance 5, the finest
// accuracy. Real time, since the point is the wall clock.
//
//   build-dev/bench/batch_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "batch/batch_run.h"

namespace {

constexpr long SamplesPerRun = 200;

void BatchRun(benchmark::State& state) {
  samplegen::batch::TOptions o;
  o.Sample.SetSize(80).SetMean(5.0).SetVariance(5.0).SetAccuracy(6);
  o.Samples = SamplesPerRun;
  std::uint32_t seed = 1;
  std::size_t bytes = 0;
  samplegen::batch::TRunHooks hooks;
  hooks.Deliver = [&](const std::vector<std::string>& samples, unsigned long long) {
    for (const std::string& text : samples) bytes += text.size();
    return true;
  };
  for (auto _ : state) {
    // A new stretch of samples every time, as a script's runs have.
    o.Sample.SetSeed(seed++);
    samplegen::TSampleStream stream(o.Sample);
    samplegen::batch::RunSamples(stream, o, static_cast<int>(state.range(0)), hooks);
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations() * SamplesPerRun);
}

}  // namespace

BENCHMARK(BatchRun)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
