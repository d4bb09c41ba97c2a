// The one runner of a series of samples: the samples of a stream one after
// another, placed on worker threads and handed out in order, so that what
// comes out is the same for any number of threads.
//
// Sample k of a stream takes the draws that follow those of samples
// 0..k-1 (TSampleSettings::DrawsPerSample a sample), so a worker can start
// anywhere by moving its own copy of the stream on. Samples go out in
// blocks; at most a few blocks a thread wait to be handed out, whatever the
// number of samples.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "generation/circle_list.h"
#include "generation/random_stream.h"
#include "generation/sample_settings.h"
#include "generation/sampler.h"

namespace samplegen {

// What a series hands its samples to.
class TSeriesSink {
 public:
  virtual ~TSeriesSink() = default;

  // Whether Take needs the sampler's report of each circle.
  virtual bool WantsPlacements() const { return false; }
  // On a worker thread, once for each sample, in any order and for several
  // samples at once: sample `index` of the series (from 0), with the
  // sampler's reports when asked for. Returns what the sample adds to the
  // ordered output, or nothing when the sink keeps what it needs itself.
  virtual std::string Take(std::uint64_t index, const TCircleList& circles,
                           const std::vector<TPlacement>& placements) = 0;
  // On the calling thread, in the series' order: what samples first,
  // first + 1, ... returned. False stops the series.
  virtual bool Deliver(std::uint64_t first, std::vector<std::string>& texts) {
    static_cast<void>(first);
    static_cast<void>(texts);
    return true;
  }
};

// The calling thread looks in about this often while a series runs.
inline constexpr std::chrono::milliseconds TickEvery{100};

struct TSeriesControl {
  // On the calling thread, about every TickEvery while the series runs (a
  // block being handed out can hold it up, not longer than a block takes to
  // place), and once the last sample has been delivered, with the samples
  // delivered so far. False stops the series. With no tick and one job the samples are placed on
  // the calling thread itself, as nothing could stop them.
  std::function<bool(std::uint64_t delivered)> Tick;
  // Starts a worker thread; by default std::thread. Tests make it fail.
  std::function<std::thread(std::function<void()>)> StartThread;
};

enum class TSeriesEnd { Completed, Stopped };

// Places `count` samples of `settings` (checked by the caller), the first
// from `stream` as it stands, on up to `jobs` worker threads, and hands them
// to the sink. A stop ends every worker before its next circle. Whatever
// throws (a worker, the sink, the tick, a thread that cannot start) stops
// the series and is rethrown once every thread has been joined.
TSeriesEnd RunSeries(const TSampleSettings& settings, const TRandomStream& stream,
                     std::uint64_t count, int jobs, TSeriesSink& sink,
                     const TSeriesControl& control = {});

}  // namespace samplegen
