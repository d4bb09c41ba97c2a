// The search for the place of a new circle: the direction sweep over a fan of
// directions, each with its radial march outwards from the origin.
#pragma once

#include <numbers>

#include "generation/circle_list.h"

namespace samplegen {

inline constexpr double TwoPi = 2.0 * std::numbers::pi;

// The value the sweep starts from. It is no bound of the march: a direction
// whose free distance is 400 or more never wins, and when none wins the circle
// goes 400 out along the angle it was given.
inline constexpr double InitialBest = 400.0;

class TPlacer {
 public:
  virtual ~TPlacer() = default;

  // Sweeps the directions startAngle, startAngle + Step, ... below 2 pi, then,
  // if startAngle > 0, the directions 0, Step, ... below startAngle, both
  // accumulated by repeated addition. Returns the smallest free distance found
  // below 400; bestAngle then holds the first direction visited that gives it,
  // and is left as it was when no direction gives less than 400.
  virtual double FindPlace(const TCircleList& circles, double Step, double r, double startAngle,
                           double& bestAngle) = 0;
};

}  // namespace samplegen
