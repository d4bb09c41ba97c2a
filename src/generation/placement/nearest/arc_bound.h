// How near the origin the free part of one inflated circle comes: the arcs
// that other discs cover are gathered, and the free point nearest the
// origin is the near point when it is free, else an end of the covered run
// around it. The distance falls as the point goes round towards the near
// point, so the nearer end of that run is the answer.
//
// It serves only to bound (nearest_engine.cpp, claims [3] and [3']): every
// arc is taken a little short, so rounding can make a bound smaller, never
// larger.
//
// Angles about the circle's centre are measured from its near point by a
// turn measure with no library call: the point at angle a, at (cos a, sin a)
// from the near point's direction, has measure sin a / (|cos a| + |sin a|)
// on the near half, 2 - that (-2 - that below) on the far half. It runs from
// -2 to 2 as a runs from -pi to pi, rising with a at a rate between 1/2 and 1,
// so a measure short by m is an angle short by at least m; a whole turn is 4.
#pragma once

#include <cstdint>
#include <vector>

#include "generation/placement/nearest/nearest_rule.h"

namespace samplegen::nearest {

// The covered run about the near point, as turn measures from it: Lo on the
// clockwise side and Hi on the other, each set by the arc of disc LoBy and
// HiBy (NoDisc: the near point is open, both 0).
struct TRunEnds {
  static constexpr std::uint32_t NoDisc = 0xFFFFFFFF;
  float Lo = 0.0f;
  float Hi = 0.0f;
  std::uint32_t LoBy = NoDisc;
  std::uint32_t HiBy = NoDisc;
};

class TArcBound {
 public:
  // A whole turn in the turn measure.
  static constexpr double Turn = 4.0;
  // The circle of radius rho > 0 around the centre of `d`.
  void Start(const TDisc& d, double rho);
  // Adds the open disc of radius b > 0 around c's centre, disc `who` of the
  // list. False when it covers the whole circle.
  bool Cover(const TDisc& c, double b, std::uint32_t who);
  // The least distance from the origin of an uncovered point: +inf when the
  // arcs cover the circle. `ends` gets the run's ends, each rounded towards
  // the near point; the nearer of them measures the turn, about the centre,
  // between the near point and that point.
  double Bound(TRunEnds& ends) const;

  // The turn measure from the near point of circle (d, rho) to which the arc
  // of disc (c, b) reaches on the side `upper` (Hi) or not (Lo), taken
  // short; `at` is where that end lay at a smaller radius, and the answer is
  // no smaller. Negative when the disc covers the whole circle.
  static double EndAt(const TDisc& d, double rho, const TDisc& c, double b, bool upper, double at);
  // The distance from the origin of the point of circle (d, rho) at turn
  // measure `turn` (0 to 2) from its near point, rounded down.
  static double DistanceAt(const TDisc& d, double rho, double turn);
  // Whether the distance from the origin of circle (d, rho)'s point at the
  // nearer of the run's ends does not fall as rho grows: the radius is at
  // least |centre| times the cosine of the turn there, taken large.
  static bool Rises(const TDisc& d, double rho, const TRunEnds& ends);
  // The cosine of the angle that turn measure `turn` (0 to 2) stands for.
  static double CosineOf(double turn);
  // The direction of the near point of `d` from its centre ((1, 0) for a
  // disc centred on the origin): the measures' zero.
  static void NearDirection(const TDisc& d, double& nx, double& ny);

 private:
  // The centre and radius of the circle, |centre|, and the direction of its
  // near point from the centre ((1, 0) for a circle around the origin).
  double X_ = 0.0, Y_ = 0.0, Rho_ = 0.0, Len_ = 0.0, Nx_ = 1.0, Ny_ = 0.0;
  // Covered open arcs (Lo, Hi) in turn measures from the near point, Lo in
  // (-2, 2], Hi - Lo below 4, and the disc that covers each.
  struct TArc {
    double Lo, Hi;
    std::uint32_t By;
  };
  std::vector<TArc> Arcs_;
  bool Whole_ = false;
};

}  // namespace samplegen::nearest
