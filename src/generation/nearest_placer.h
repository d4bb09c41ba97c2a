// The continuous rule's search: a new circle goes to the free point of the
// plane nearest the origin, touching the circles around it.
//
// For a circle of radius r among placed circles (C_i, R_i) the free points
// are those outside every open disc |p - C_i| < R_i + r (a disc with
// R_i + r <= 0 keeps nothing off); the circle goes to the free point of
// least |p|: the origin when it is free, else a point of some inflated
// circle nearest the origin, or a crossing of two. Equal distances (equal
// doubles) go to the smaller polar angle in [0, 2 pi), compared exactly;
// one point in one direction to the smaller x, then y, then 0 before -0
// in a coordinate. A candidate counts
// as free when it overlaps no placed circle by more than 2^-40 of the
// cluster's size (the largest |X| + |Y| + |R| placed, plus |r|).
#pragma once

#include <memory>

#include "generation/circle_list.h"

namespace samplegen {

class TNearestPlacer {
 public:
  virtual ~TNearestPlacer() = default;

  // Where a circle of radius r goes among the circles of the list; the
  // origin for an empty list. The list may grow, or be emptied, between
  // calls.
  virtual TPoint Place(const TCircleList& circles, double r) = 0;
};

// The placer the tool runs; its parts stay behind this.
std::unique_ptr<TNearestPlacer> MakeNearestPlacer();

}  // namespace samplegen
