// The search for the place of a new circle: the direction sweep over a fan of
// directions, each with its radial march outwards from the origin.
#pragma once

#include <limits>
#include <memory>
#include <numbers>

#include "generation/circle_list.h"

namespace samplegen {

inline constexpr double TwoPi = 2.0 * std::numbers::pi;

// The value the sweep starts from for the window's samples. It is no bound
// of the march: a direction whose free distance is 400 or more never wins, and
// when none wins the circle goes 400 out along the angle it was given.
inline constexpr double InitialBest = 400.0;
// A sweep that starts from no value at all: the first direction visited
// wins whatever its free distance, so the circle always lands on a free spot.
inline constexpr double NoLimit = std::numeric_limits<double>::infinity();

class TPlacer {
 public:
  virtual ~TPlacer() = default;

  // Sweeps the directions startAngle, startAngle + Step, ... below 2 pi, then,
  // if startAngle > 0, the directions 0, Step, ... below startAngle, both
  // accumulated by repeated addition. Returns the smallest free distance found
  // below 400; bestAngle then holds the first direction visited that gives it,
  // and is left as it was when no direction gives less than 400.
  double FindPlace(const TCircleList& circles, double Step, double r, double startAngle,
                   double& bestAngle) {
    return FindPlace(circles, Step, r, startAngle, bestAngle, InitialBest);
  }
  // The same sweep from `limit`, InitialBest or NoLimit, in place of 400.
  virtual double FindPlace(const TCircleList& circles, double Step, double r, double startAngle,
                           double& bestAngle, double limit) = 0;
};

// The placer the tool runs: the fast one, whose parts stay behind this.
std::unique_ptr<TPlacer> MakePlacer();

}  // namespace samplegen
