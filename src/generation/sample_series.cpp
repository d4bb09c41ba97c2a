/*
 * Places the samples of one seed batch by batch, on several threads, as flat x, y, r triples. The
 * constructor moves the stream past the skipped samples; each Next then cuts its count into
 * contiguous shares and gives each a copy of the stream moved on to its own first draw. The thread
 * count therefore does not change the output.
 */
#include "generation/sample_series.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "generation/placer.h"
#include "generation/sampler.h"

namespace samplegen {

TSampleSeries::TSampleSeries(TSeriesSettings settings)
    : Settings_(std::move(settings)), Stream_(Settings_.Seed) {
  DrawsPerSample_ = DrawsPerSample(Settings_.Size, Settings_.Radii.size());
  Stream_.Discard(DrawsPerSample_ * Settings_.Skip);
}

std::size_t TSampleSeries::SampleSize() const {
  return Settings_.Radii.empty() ? static_cast<std::size_t>(Settings_.Size)
                                 : Settings_.Radii.size();
}

void TSampleSeries::PlaceRange(TRandomStream stream, std::size_t count, double* out) const {
  const std::unique_ptr<TPlacer> placer = MakePlacer();
  TSampler sampler(*placer, stream);
  sampler.Step = StepFromSlider(Settings_.Accuracy, AccuracyMax);
  for (std::size_t s = 0; s < count; ++s) {
    // PlaceEither appends, so the list must be emptied first. The stream runs on from sample to
    // sample.
    sampler.CircleList.ClearCircles();
    sampler.PlaceEither(Settings_.Radii, Settings_.Size, Settings_.Mean, Settings_.Variance, {});
    for (const TCircle* c = sampler.CircleList.Head(); c != nullptr; c = c->Next) {
      *out++ = c->X;
      *out++ = c->Y;
      *out++ = c->R;
    }
  }
}

void TSampleSeries::Next(std::size_t count, int jobs, double* out) {
  // A count of 0 still gives one thread, which keeps the divisions below defined.
  const std::size_t threads = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(jobs, 1)),
                                                      1, std::max<std::size_t>(count, 1));
  const std::size_t values = SampleSize() * 3;
  std::vector<std::thread> workers;
  std::size_t first = 0;
  // For 10 samples on 4 threads the shares are 3, 3, 2, 2, starting at 0, 3, 6, 8. The calling
  // thread places the last.
  for (std::size_t t = 0; t < threads; ++t) {
    // Contiguous shares, the first ones one sample larger where needed.
    const std::size_t share = count / threads + (t < count % threads ? 1 : 0);
    TRandomStream stream = Stream_;
    stream.Discard(DrawsPerSample_ * first);
    double* const at = out + first * values;
    if (t + 1 == threads) {
      PlaceRange(stream, share, at);
    } else {
      workers.emplace_back([this, stream, share, at] { PlaceRange(stream, share, at); });
    }
    first += share;
  }
  for (std::thread& w : workers) w.join();
  Stream_.Discard(DrawsPerSample_ * count);
}

}  // namespace samplegen
