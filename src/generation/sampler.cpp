#include "generation/sampler.h"

#include <cmath>

#include "generation/portable_math.h"

namespace samplegen {

double StepFromSlider(int position, int max) {
  return (50.0 * max - 49.0 * position) / (100.0 * max);
}

void TSampler::PlaceSample(int N, double M, double sigma2, const TSampleHooks& hooks) {
  // One best angle for the whole run: FindPlace updates it in place, and it
  // carries over to the next circle when no direction wins.
  double bestAngle = 0.0;
  for (int i = 1; i <= N && !StopRequested; ++i) {
    if (hooks.Yield) hooks.Yield();
    if (hooks.Progress) hooks.Progress(i);
    const double startAngle = TwoPi * Random_.Next() - 0.001;
    // Box-Muller needs U1 > 0; 1 - U is as uniform as U and lies in (0, 1],
    // so the logarithm stays finite (|Z| <= sqrt(64 ln 2) < 6.7).
    const double u1 = 1.0 - Random_.Next();
    const double u2 = Random_.Next();
    const double z = std::sqrt(-2.0 * portable::Log(u1)) * portable::Cos(TwoPi * u2);
    const double radius = std::sqrt(sigma2) * z + M;
    PlaceOne(i, startAngle, radius, bestAngle, hooks);
  }
}

void TSampler::PlaceRadii(std::span<const double> radii, const TSampleHooks& hooks) {
  double bestAngle = 0.0;
  for (std::size_t n = 0; n < radii.size() && !StopRequested; ++n) {
    const int i = static_cast<int>(n + 1);
    if (hooks.Yield) hooks.Yield();
    if (hooks.Progress) hooks.Progress(i);
    const double startAngle = TwoPi * Random_.Next() - 0.001;
    PlaceOne(i, startAngle, radii[n], bestAngle, hooks);
  }
}

void TSampler::PlaceOne(int i, double startAngle, double radius, double& bestAngle,
                        const TSampleHooks& hooks) {
  if (Nearest_ != nullptr) {
    const TPoint p = Nearest_->Place(CircleList, radius);
    CircleList.AddCircleAt(i, p.X, p.Y, radius);
    if (hooks.Placed) {
      // Reported only: the centre is the point itself.
      const double angle = std::atan2(p.Y, p.X);
      hooks.Placed({i, startAngle, radius, std::sqrt(p.X * p.X + p.Y * p.Y),
                    angle < 0.0 ? angle + TwoPi : angle});
    }
    return;
  }
  const double best = Placer_->FindPlace(CircleList, Step, radius, startAngle, bestAngle, Limit);
  CircleList.AddCircle(i, bestAngle, best, radius);
  if (hooks.Placed) hooks.Placed({i, startAngle, radius, best, bestAngle});
}

}  // namespace samplegen
