#include "generation/sample_series.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "generation/placer.h"
#include "generation/sampler.h"

namespace samplegen {

TSampleSeries::TSampleSeries(TSeriesSpec spec) : Spec_(std::move(spec)), Stream_(Spec_.Seed) {
  DrawsPerSample_ = Spec_.Radii.empty()
                        ? DrawsPerCircle * static_cast<unsigned long long>(Spec_.Size)
                        : DrawsPerGivenRadius * Spec_.Radii.size();
  Stream_.Discard(DrawsPerSample_ * Spec_.Skip);
}

std::size_t TSampleSeries::SampleSize() const {
  return Spec_.Radii.empty() ? static_cast<std::size_t>(Spec_.Size) : Spec_.Radii.size();
}

void TSampleSeries::PlaceRange(TRandomStream stream, std::size_t count, double* out) const {
  const std::unique_ptr<TPlacer> placer = MakePlacer();
  TSampler sampler(*placer, stream);
  sampler.Step = StepFromSlider(Spec_.Accuracy, AccuracyMax);
  for (std::size_t s = 0; s < count; ++s) {
    sampler.CircleList.ClearCircles();
    if (Spec_.Radii.empty()) {
      sampler.PlaceSample(Spec_.Size, Spec_.Mean, Spec_.Variance, {});
    } else {
      sampler.PlaceRadii(Spec_.Radii, {});
    }
    for (const TCircle* c = sampler.CircleList.Head(); c != nullptr; c = c->Next) {
      *out++ = c->X;
      *out++ = c->Y;
      *out++ = c->R;
    }
  }
}

void TSampleSeries::Next(std::size_t count, int jobs, double* out) {
  const std::size_t threads = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(jobs, 1)),
                                                      1, std::max<std::size_t>(count, 1));
  const std::size_t values = SampleSize() * 3;
  std::vector<std::thread> workers;
  std::size_t first = 0;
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
