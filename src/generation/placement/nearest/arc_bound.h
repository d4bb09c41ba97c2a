// How near the origin the free part of one inflated circle comes: the arcs
// that other discs cover are gathered, and the free point nearest the
// origin is the near point when it is free, else an end of the covered run
// around it. The distance falls as the point goes round towards the near
// point, so the nearer end of that run is the answer.
//
// It serves only to bound (nearest_engine.cpp, claims [3] and [3']): every
// arc is taken a little short, so rounding can make a bound smaller, never
// larger. libm's acos and atan2 are good enough for that on any machine.
#pragma once

#include <cstdint>
#include <vector>

#include "generation/placement/nearest/nearest_rule.h"

namespace samplegen::nearest {

// The covered run about the near point, as angles from it: Lo on the
// clockwise side and Hi on the other, each set by the arc of disc LoBy and
// HiBy (NoDisc: the near point is open, both angles 0).
struct TRunEnds {
  static constexpr std::uint32_t NoDisc = 0xFFFFFFFF;
  float Lo = 0.0f;
  float Hi = 0.0f;
  std::uint32_t LoBy = NoDisc;
  std::uint32_t HiBy = NoDisc;
};

class TArcBound {
 public:
  // The circle of radius rho > 0 around the centre of `d`.
  void Start(const TDisc& d, double rho);
  // Adds the open disc of radius b > 0 around c's centre, disc `who` of the
  // list. False when it covers the whole circle.
  bool Cover(const TDisc& c, double b, std::uint32_t who);
  // The least distance from the origin of an uncovered point: +inf when the
  // arcs cover the circle. `ends` gets the run's ends, each rounded towards
  // the near point; the nearer of them is the angle, seen from the centre,
  // between the near point and that point.
  double Bound(TRunEnds& ends) const;

  // The angle from the near point of circle (d, rho) to which the arc of
  // disc (c, b) reaches on the side `upper` (Hi) or not (Lo), taken short;
  // `at` is where that end lay at a smaller radius, and the answer is no
  // smaller. Negative when the disc covers the whole circle.
  static double EndAt(const TDisc& d, double rho, const TDisc& c, double b, bool upper, double at);
  // The distance from the origin of the point of circle (d, rho) at the
  // angle from its near point, rounded down.
  static double DistanceAt(const TDisc& d, double rho, double angle);

 private:
  // The centre and radius of the circle, |centre|, and the polar angle of
  // its near point (0 for a circle around the origin).
  double X_ = 0.0, Y_ = 0.0, Rho_ = 0.0, Len_ = 0.0, Near_ = 0.0;
  // Covered open arcs (Lo, Hi) in angles from the near point's, Lo in
  // (-2 pi, pi], Hi - Lo below 2 pi, and the disc that covers each.
  struct TArc {
    double Lo, Hi;
    std::uint32_t By;
  };
  std::vector<TArc> Arcs_;
  bool Whole_ = false;
};

}  // namespace samplegen::nearest
