#include "app/batch_run.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "generation/placer.h"
#include "output/coord_text.h"
#include "output/svg_drawing.h"

namespace samplegen::batch {

std::string HexFloat(double v) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::hex);
  return std::string(std::signbit(v) ? "-0x" : "0x") + std::string(buf, res.ptr);
}

std::string FormatSample(const TCircleList& circles, const std::vector<TPlacement>& placements,
                         const TOptions& options) {
  if (options.Format == TFormat::Svg) return SampleSvg(circles);
  if (options.Format == TFormat::Csv) return CoordCsv(circles, options.Radii);
  std::string out;
  std::size_t i = 0;
  for (const TCircle* c = circles.Head(); c != nullptr; c = c->Next, ++i) {
    if (options.Trace) {
      const TPlacement& p = placements.at(i);
      out += HexFloat(p.StartAngle) + ' ' + HexFloat(p.Radius) + ' ' + HexFloat(c->X) + ' ' +
             HexFloat(c->Y) + '\n';
      continue;
    }
    out += FormatCoord(c->X);
    out += '\t';
    out += FormatCoord(c->Y);
    if (options.Radii) {
      out += '\t';
      out += FormatCoord(c->R);
    }
    out += '\n';
  }
  if (options.DecimalComma) PointsToCommas(out);
  return out;
}

namespace {

// Samples per block: enough that handing a block out costs next to nothing
// against placing it, few enough that threads stay busy to the end.
constexpr long BlockSamples = 16;

// Blocks each thread may have finished ahead of the writer: bounds memory.
constexpr long BlocksAheadPerJob = 2;

// The formatted samples of one block, in order.
using TSamples = std::vector<std::string>;

// The handing out of blocks and the collecting of their text, in one place.
// Invariant: blocks below Written_ are delivered; those in Done_ lie in
// [Written_, Next_); Next_ - Written_ <= Window_; Master_ stands at the first
// draw of block Next_.
class TBlockQueue {
 public:
  TBlockQueue(TRandomStream master, long blocks, unsigned long long drawsPerBlock, long window)
      : Master_(master), Blocks_(blocks), DrawsPerBlock_(drawsPerBlock), Window_(window) {}

  // The next block and its stream, or false when there is none or the run stopped.
  bool Claim(long& block, TRandomStream& stream) {
    std::unique_lock lock(Mutex_);
    Room_.wait(lock, [&] { return Stopped_ || Next_ >= Blocks_ || Next_ - Written_ < Window_; });
    if (Stopped_ || Next_ >= Blocks_) return false;
    block = Next_++;
    stream = Master_;
    Master_.Discard(DrawsPerBlock_);
    return true;
  }

  void Finish(long block, TSamples samples) {
    {
      std::lock_guard lock(Mutex_);
      Done_.emplace(block, std::move(samples));
    }
    Ready_.notify_one();
  }

  // Waits up to `wait` for the next block in order; false when it is not done yet.
  bool TakeNext(TSamples& samples, std::chrono::milliseconds wait) {
    std::unique_lock lock(Mutex_);
    if (!Ready_.wait_for(lock, wait, [&] { return Done_.count(Written_) != 0; })) return false;
    const auto it = Done_.find(Written_);
    samples = std::move(it->second);
    Done_.erase(it);
    ++Written_;
    lock.unlock();
    Room_.notify_all();
    return true;
  }

  void Stop() {
    {
      std::lock_guard lock(Mutex_);
      Stopped_ = true;
    }
    Room_.notify_all();
  }

  bool Stopped() {
    std::lock_guard lock(Mutex_);
    return Stopped_;
  }

 private:
  std::mutex Mutex_;
  std::condition_variable Room_;   // a worker may claim, or the run stopped
  std::condition_variable Ready_;  // a block was finished
  TRandomStream Master_;
  const long Blocks_;
  const unsigned long long DrawsPerBlock_;
  const long Window_;
  long Next_ = 0;
  long Written_ = 0;
  bool Stopped_ = false;
  std::map<long, TSamples> Done_;
};

// One thread's share: claims blocks until none is left, placing each with
// its own placer on its own copy of the stream.
void Work(TBlockQueue& queue, const TOptions& options, long lastBlock, long lastBlockSamples) {
  const std::unique_ptr<TPlacer> placer = MakePlacer();
  TRandomStream random;
  TSampler sampler(*placer, random);
  sampler.Step = StepFromSlider(options.Accuracy, AccuracyMax);
  std::vector<TPlacement> placements;
  TSampleHooks hooks;
  if (options.Trace) hooks.Placed = [&](const TPlacement& p) { placements.push_back(p); };

  long block = 0;
  while (queue.Claim(block, random)) {
    const long count = block == lastBlock ? lastBlockSamples : BlockSamples;
    TSamples samples;
    samples.reserve(static_cast<std::size_t>(count));
    for (long s = 0; s < count; ++s) {
      if (queue.Stopped()) return;
      sampler.CircleList.ClearCircles();
      placements.clear();
      sampler.PlaceEither(options.GivenRadii, options.Size, options.Mean, options.Variance, hooks);
      samples.push_back(FormatSample(sampler.CircleList, placements, options));
    }
    queue.Finish(block, std::move(samples));
  }
}

// Draws advanced between two calls of Skipped: a few milliseconds' work.
constexpr unsigned long long SkipSliceDraws = 1ULL << 20;

// Moves the stream past `skip` samples in slices, so that a long skip shows
// its progress and ends soon after it is asked to. False when it was stopped.
bool SkipSamples(TRandomStream& stream, unsigned long long drawsPerSample, long skip,
                 const TRunHooks& hooks) {
  const long perSlice = static_cast<long>(std::max(1ULL, SkipSliceDraws / drawsPerSample));
  for (long done = 0; done < skip;) {
    const long n = std::min(skip - done, perSlice);
    stream.Discard(drawsPerSample * static_cast<unsigned long long>(n));
    done += n;
    if (hooks.Skipped && !hooks.Skipped(done)) return false;
  }
  return true;
}

}  // namespace

void RunSamples(const TOptions& options, std::uint32_t seed, int jobs, const TRunHooks& hooks) {
  const unsigned long long drawsPerSample = DrawsPerSample(options.Size, options.GivenRadii.size());
  TRandomStream master(seed);
  if (!SkipSamples(master, drawsPerSample, options.Skip, hooks)) return;

  const long blocks = (options.Samples + BlockSamples - 1) / BlockSamples;
  const long lastBlockSamples = options.Samples - (blocks - 1) * BlockSamples;
  jobs = static_cast<int>(std::clamp<long>(jobs, 1, blocks));
  TBlockQueue queue(master, blocks, drawsPerSample * BlockSamples, BlocksAheadPerJob * jobs);

  std::vector<std::thread> workers;
  workers.reserve(static_cast<std::size_t>(jobs));
  for (int j = 0; j < jobs; ++j) {
    workers.emplace_back(Work, std::ref(queue), std::cref(options), blocks - 1, lastBlockSamples);
  }

  constexpr std::chrono::milliseconds TickEvery(200);
  long delivered = 0;
  TSamples samples;
  for (long b = 0; b < blocks;) {
    if (!queue.TakeNext(samples, TickEvery)) {
      if (hooks.Tick && !hooks.Tick(delivered)) break;
      continue;
    }
    const long first = delivered;
    delivered += static_cast<long>(samples.size());
    ++b;
    if (!hooks.Deliver(samples, first)) break;
    if (hooks.Tick && !hooks.Tick(delivered)) break;
  }
  queue.Stop();
  for (std::thread& w : workers) w.join();
}

}  // namespace samplegen::batch
