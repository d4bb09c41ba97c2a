#include "generation/series_runner.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>

#include "generation/nearest_placer.h"
#include "generation/placer.h"

namespace samplegen {

namespace {

// Samples per block at most: enough that handing a block out costs next to
// nothing against placing it, few enough that threads stay busy to the end.
constexpr std::uint64_t BlockSamplesMax = 16;

// Blocks each thread may have finished ahead of the delivery: bounds memory.
constexpr std::uint64_t BlocksAheadPerJob = 2;

using TTexts = std::vector<std::string>;

// One worker's sampler on its own placer, placing blocks of samples.
class TBlockPlacer {
 public:
  TBlockPlacer(const TSampleSettings& settings, TSeriesSink& sink, const std::atomic<bool>* stop)
      : Settings_(settings),
        Sink_(sink),
        Placer_(settings.Method == TPlacementMethod::Sweep ? MakePlacer() : nullptr),
        Nearest_(settings.Method == TPlacementMethod::Continuous ? MakeNearestPlacer() : nullptr),
        Sampler_(Placer_.get(), Nearest_.get(), Random_) {
    Sampler_.Step = StepFromSlider(settings.Accuracy, AccuracyMax);
    // The window's start from 400 is the window's alone.
    Sampler_.Limit = NoLimit;
    if (sink.WantsPlacements()) {
      Hooks_.Placed = [this](const TPlacement& p) { Placements_.push_back(p); };
    }
    // A stop is seen before the next circle, so that a sample of many
    // thousand circles ends soon after it is asked to.
    if (stop != nullptr) {
      Hooks_.Yield = [this, stop] {
        if (stop->load(std::memory_order_relaxed)) Sampler_.StopRequested = true;
      };
    }
  }

  // Places samples first .. first + count - 1 from `stream`, which stands at
  // the first of them. False when a stop cut a sample short.
  bool Place(const TRandomStream& stream, std::uint64_t first, std::uint64_t count, TTexts& texts) {
    Random_ = stream;
    texts.clear();
    texts.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t s = 0; s < count; ++s) {
      Sampler_.CircleList.ClearCircles();
      Placements_.clear();
      Sampler_.PlaceEither(Settings_.Radii, Settings_.Size, Settings_.Mean, Settings_.Variance,
                           Hooks_);
      if (Sampler_.StopRequested) return false;
      texts.push_back(Sink_.Take(first + s, Sampler_.CircleList, Placements_));
    }
    return true;
  }

 private:
  const TSampleSettings& Settings_;
  TSeriesSink& Sink_;
  std::unique_ptr<TPlacer> Placer_;
  std::unique_ptr<TNearestPlacer> Nearest_;
  TRandomStream Random_;
  TSampler Sampler_;
  TSampleHooks Hooks_;
  std::vector<TPlacement> Placements_;
};

// The handing out of blocks and the collecting of what they give, in one
// place. Invariant: blocks below Delivered_ are handed out; those in Done_
// lie in [Delivered_, Next_); Next_ - Delivered_ <= Window_; Master_ stands
// at the first draw of block Next_; once Stopped_, nothing more is claimed
// or taken.
class TBlockQueue {
 public:
  TBlockQueue(const TRandomStream& master, std::uint64_t blocks, std::uint64_t drawsPerBlock,
              std::uint64_t window)
      : Master_(master), Blocks_(blocks), DrawsPerBlock_(drawsPerBlock), Window_(window) {}

  // The next block and its stream, or false when there is none or the
  // series stopped.
  bool Claim(std::uint64_t& block, TRandomStream& stream) {
    std::unique_lock lock(Mutex_);
    Room_.wait(lock, [&] { return Stopped_ || Next_ >= Blocks_ || Next_ - Delivered_ < Window_; });
    if (Stopped_ || Next_ >= Blocks_) return false;
    block = Next_++;
    stream = Master_;
    Master_.Discard(DrawsPerBlock_);
    return true;
  }

  void Finish(std::uint64_t block, TTexts texts) {
    {
      std::lock_guard lock(Mutex_);
      Done_.emplace(block, std::move(texts));
    }
    Ready_.notify_all();
  }

  // Waits up to `wait` for the next block in order; false when it is not
  // done yet or the series stopped.
  bool TakeNext(TTexts& texts, std::chrono::milliseconds wait) {
    std::unique_lock lock(Mutex_);
    if (!Ready_.wait_for(lock, wait, [&] { return Stopped_ || Done_.count(Delivered_) != 0; }) ||
        Stopped_) {
      return false;
    }
    const auto it = Done_.find(Delivered_);
    texts = std::move(it->second);
    Done_.erase(it);
    ++Delivered_;
    lock.unlock();
    Room_.notify_all();
    return true;
  }

  // Stops the series; with an error, the first one is kept to be rethrown.
  void Stop(std::exception_ptr error = nullptr) {
    {
      std::lock_guard lock(Mutex_);
      if (error && !Error_) Error_ = error;
      Stopped_ = true;
    }
    StopFlag.store(true, std::memory_order_relaxed);
    Room_.notify_all();
    Ready_.notify_all();
  }

  bool Stopped() {
    std::lock_guard lock(Mutex_);
    return Stopped_;
  }
  std::exception_ptr Error() {
    std::lock_guard lock(Mutex_);
    return Error_;
  }

  // Read by the workers before every circle.
  std::atomic<bool> StopFlag{false};

 private:
  std::mutex Mutex_;
  std::condition_variable Room_;   // a worker may claim, or the series stopped
  std::condition_variable Ready_;  // a block was finished, or the series stopped
  TRandomStream Master_;
  const std::uint64_t Blocks_;
  const std::uint64_t DrawsPerBlock_;
  const std::uint64_t Window_;
  std::uint64_t Next_ = 0;
  std::uint64_t Delivered_ = 0;
  bool Stopped_ = false;
  std::exception_ptr Error_;
  std::map<std::uint64_t, TTexts> Done_;
};

// The samples of block `b` of a series of `count`, in blocks of `per`.
std::uint64_t BlockSize(std::uint64_t b, std::uint64_t per, std::uint64_t count) {
  return std::min(per, count - b * per);
}

// No worker thread: block after block on the calling thread, each handed out
// as soon as it is placed.
TSeriesEnd RunHere(const TSampleSettings& settings, const TRandomStream& stream,
                   std::uint64_t count, std::uint64_t per, TSeriesSink& sink) {
  TBlockPlacer placer(settings, sink, nullptr);
  TRandomStream at = stream;
  const std::uint64_t drawsPerBlock = settings.DrawsPerSample() * per;
  TTexts texts;
  for (std::uint64_t first = 0; first < count; first += per) {
    const std::uint64_t n = std::min(per, count - first);
    placer.Place(at, first, n, texts);
    if (!sink.Deliver(first, texts)) return TSeriesEnd::Stopped;
    at.Discard(drawsPerBlock);
  }
  return TSeriesEnd::Completed;
}

void Work(TBlockQueue& queue, const TSampleSettings& settings, TSeriesSink& sink, std::uint64_t per,
          std::uint64_t count) {
  try {
    TBlockPlacer placer(settings, sink, &queue.StopFlag);
    std::uint64_t block = 0;
    TRandomStream stream;
    TTexts texts;
    while (queue.Claim(block, stream)) {
      if (!placer.Place(stream, block * per, BlockSize(block, per, count), texts)) return;
      queue.Finish(block, std::move(texts));
    }
  } catch (...) {
    queue.Stop(std::current_exception());
  }
}

}  // namespace

TSeriesEnd RunSeries(const TSampleSettings& settings, const TRandomStream& stream,
                     std::uint64_t count, int jobs, TSeriesSink& sink,
                     const TSeriesControl& control) {
  if (count == 0) return TSeriesEnd::Completed;
  const std::uint64_t threads =
      std::clamp<std::uint64_t>(static_cast<std::uint64_t>(std::max(jobs, 1)), 1, count);
  // Blocks small enough that every thread gets one.
  const std::uint64_t per = std::min(BlockSamplesMax, (count + threads - 1) / threads);
  if (threads == 1 && !control.Tick) return RunHere(settings, stream, count, per, sink);

  const std::uint64_t blocks = (count + per - 1) / per;
  TBlockQueue queue(stream, blocks, settings.DrawsPerSample() * per, BlocksAheadPerJob * threads);
  std::vector<std::thread> workers;
  bool completed = false;
  try {
    workers.reserve(static_cast<std::size_t>(threads));
    for (std::uint64_t j = 0; j < threads; ++j) {
      auto work = [&queue, &settings, &sink, per, count] {
        Work(queue, settings, sink, per, count);
      };
      workers.push_back(control.StartThread ? control.StartThread(work) : std::thread(work));
    }
    std::uint64_t delivered = 0;
    TTexts texts;
    // A tick when nothing came for TickEvery, or when TickEvery has passed
    // since the last one, and after the last block: blocks that come fast
    // do not call a slow tick thousands of times a second.
    auto lastTick = std::chrono::steady_clock::now();
    const auto tick = [&] {
      lastTick = std::chrono::steady_clock::now();
      return !control.Tick || control.Tick(delivered);
    };
    for (std::uint64_t b = 0; b < blocks;) {
      if (!queue.TakeNext(texts, TickEvery)) {
        if (queue.Stopped() || !tick()) break;
        continue;
      }
      const std::uint64_t n = BlockSize(b, per, count);
      if (!sink.Deliver(b * per, texts)) break;
      delivered += n;
      ++b;
      completed = b == blocks;
      if ((completed || std::chrono::steady_clock::now() - lastTick >= TickEvery) && !tick()) break;
    }
  } catch (...) {
    queue.Stop(std::current_exception());
  }
  queue.Stop();
  for (std::thread& w : workers) w.join();
  if (const std::exception_ptr error = queue.Error()) std::rethrow_exception(error);
  return completed ? TSeriesEnd::Completed : TSeriesEnd::Stopped;
}

}  // namespace samplegen
