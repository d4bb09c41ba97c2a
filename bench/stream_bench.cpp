// Passing over samples of a stream: by a jump, whatever the count, against
// the walk draw by draw that a jump replaces. Each iteration skips a count
// of its own (a shard of a study starts anywhere), from a new stream.
//
//   build-dev/bench/stream_bench
#include <benchmark/benchmark.h>

#include <cstdint>

#include "generation/random_stream.h"

namespace {

constexpr std::uint32_t Seed = 20261217;

// Draws a sample takes at the window's largest size and at the largest.
constexpr std::uint64_t DrawsAtN80 = 3 * 80;
constexpr std::uint64_t DrawsAtN100000 = 3 * 100000;

void Jump(benchmark::State& state, std::uint64_t drawsPerSample, std::uint64_t samples) {
  std::uint64_t k = samples;
  for (auto _ : state) {
    samplegen::TRandomStream stream(Seed);
    stream.Discard(samplegen::TDrawCount::Product(drawsPerSample, k));
    benchmark::DoNotOptimize(stream.Next());
    k -= 7919;  // another shard's start
  }
}

void Walk(benchmark::State& state, std::uint64_t drawsPerSample, std::uint64_t samples) {
  samplegen::TMersenneTwister engine(Seed);
  for (auto _ : state) {
    engine.Walk(drawsPerSample * samples);
    benchmark::DoNotOptimize(engine());
  }
  state.counters["per_sample_ns"] =
      benchmark::Counter(static_cast<double>(samples) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK_CAPTURE(Jump, N80_Skip1e15, DrawsAtN80, 1000000000000000ull)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Jump, N80_Skip1e6, DrawsAtN80, 1000000ull)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Jump, N100000_Skip1e15, DrawsAtN100000, 1000000000000000ull)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Walk, N80_Skip1e5, DrawsAtN80, 100000ull)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
