// One sample run: N circles with normally distributed radii, each placed at
// the nearest free spot that the direction sweep finds.
//
// The sampler knows nothing of a window. It reaches its caller only through
// the hooks and the StopRequested flag, which a yield may set.
#pragma once

#include <cstddef>
#include <functional>
#include <span>

#include "generation/circle_list.h"
#include "generation/nearest_placer.h"
#include "generation/placer.h"
#include "generation/random_stream.h"

namespace samplegen {

// The accuracy positions run from 0 to this.
inline constexpr int AccuracyMax = 6;
// Draws a circle takes from the stream: the start angle and the two of the
// normal radius; a given radius takes only its start angle.
inline constexpr unsigned long long DrawsPerCircle = 3;
inline constexpr unsigned long long DrawsPerGivenRadius = 1;

// The draws one sample takes: of `size` normal radii, or of the given list
// when it is not empty (its length then counts, not the size).
inline unsigned long long DrawsPerSample(int size, std::size_t givenRadii) {
  return givenRadii == 0 ? DrawsPerCircle * static_cast<unsigned long long>(size)
                         : DrawsPerGivenRadius * givenRadii;
}

// Step from the accuracy slider: 0.5 - 0.49 / Max * Position, stored as the
// double nearest to its exact value (0.01 at the finest position), the same
// on every machine: it is (50 Max - 49 Position) / (100 Max), whose two
// whole numbers are exact doubles, in one correctly rounded division.
double StepFromSlider(int position, int max);

// What the sampler tells about one circle; for tracing and tests.
struct TPlacement {
  int Index;
  double StartAngle;
  double Radius;
  double BestDistance;
  double BestAngle;
};

struct TSampleHooks {
  std::function<void()> Yield;                    // handle pending events; may set StopRequested
  std::function<void(int)> Progress;              // index of the circle about to be placed
  std::function<void(const TPlacement&)> Placed;  // optional
};

class TSampler {
 public:
  // A sampler by the sweep, or by the continuous rule: each circle at the
  // free point nearest the origin. Both take the same draws, the start angle
  // too, so one seed gives the same radii by either.
  TSampler(TPlacer& placer, TRandomStream& random) : Placer_(&placer), Random_(random) {}
  TSampler(TNearestPlacer& nearest, TRandomStream& random) : Nearest_(&nearest), Random_(random) {}
  // Either: `placer` for the sweep, or else `nearest`.
  TSampler(TPlacer* placer, TNearestPlacer* nearest, TRandomStream& random)
      : Placer_(placer), Nearest_(placer == nullptr ? nearest : nullptr), Random_(random) {}

  TCircleList CircleList;
  double Step = 0.0;
  bool StopRequested = false;
  // Where every circle's sweep starts. The window's runs start from
  // InitialBest, as they always have: at the window's ranges (N up to 80,
  // radii up to 5 + 6.7 sqrt(5)) no cluster reaches 400, so it never binds.
  // Every other sample, of given radii or of any size, starts from NoLimit,
  // so that no circle is put 400 out on top of others.
  double Limit = InitialBest;

  // Places circles 1..N while StopRequested stays clear (tested before each
  // circle), appending them to CircleList. Does not empty the list first.
  void PlaceSample(int N, double M, double sigma2, const TSampleHooks& hooks);
  // The same for circles of the given radii, in order, each with a start
  // angle drawn as above.
  void PlaceRadii(std::span<const double> radii, const TSampleHooks& hooks);
  // The given radii when there are any, else N normal ones.
  void PlaceEither(std::span<const double> radii, int N, double M, double sigma2,
                   const TSampleHooks& hooks) {
    if (radii.empty()) {
      PlaceSample(N, M, sigma2, hooks);
    } else {
      PlaceRadii(radii, hooks);
    }
  }

 private:
  // Places circle i of the radius drawn with its start angle.
  void PlaceOne(int i, double startAngle, double radius, double& bestAngle,
                const TSampleHooks& hooks);

  // Invariant: exactly one of Placer_ and Nearest_ is set.
  TPlacer* Placer_ = nullptr;
  TNearestPlacer* Nearest_ = nullptr;
  TRandomStream& Random_;
};

}  // namespace samplegen
