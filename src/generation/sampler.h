// One sample run: N circles with normally distributed radii, each placed at
// the nearest free spot that the direction sweep finds.
//
// The sampler knows nothing of a window. It reaches its caller only through
// the hooks and the StopRequested flag, which a yield may set.
#pragma once

#include <functional>

#include "generation/circle_list.h"
#include "generation/placer.h"
#include "generation/random_stream.h"

namespace samplegen {

// Step from the accuracy slider: 0.5 - 0.49 / Max * Position, worked out in
// extended precision and stored as a double, so that each position gets the
// double nearest to the exact value (0.01 at the finest position).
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
  TSampler(TPlacer& placer, TRandomStream& random) : Placer_(placer), Random_(random) {}

  TCircleList CircleList;
  double Step = 0.0;
  bool StopRequested = false;

  // Places circles 1..N while StopRequested stays clear (tested before each
  // circle), appending them to CircleList. Does not empty the list first.
  void PlaceSample(int N, double M, double sigma2, const TSampleHooks& hooks);

 private:
  TPlacer& Placer_;
  TRandomStream& Random_;
};

}  // namespace samplegen
