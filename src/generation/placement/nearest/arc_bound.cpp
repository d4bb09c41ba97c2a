#include "generation/placement/nearest/arc_bound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace samplegen::nearest {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Infinity = std::numeric_limits<double>::infinity();

// An arc is taken short by this many radians, and its cosine pushed this
// share of its terms' size towards no arc at all: far above the rounding of
// a cosine of doubles and of libm's acos and atan2, so a computed arc lies
// inside the true one.
constexpr double ArcShort = 0x1p-36;
constexpr double CosinePush = 0x1p-36;

// The angle in (-pi, pi] equal to a modulo 2 pi, for a in (-3 pi, 3 pi).
double Wrap(double a) {
  if (a > Pi) return a - 2.0 * Pi;
  if (a <= -Pi) return a + 2.0 * Pi;
  return a;
}

}  // namespace

void TArcBound::Start(const TDisc& d, double rho) {
  X_ = d.X;
  Y_ = d.Y;
  Rho_ = rho;
  Len_ = std::sqrt(d.X * d.X + d.Y * d.Y);
  Near_ = Len_ == 0.0 ? 0.0 : std::atan2(-d.Y, -d.X);
  Arcs_.clear();
  Whole_ = false;
}

bool TArcBound::Cover(const TDisc& c, double b) {
  const double dx = c.X - X_;
  const double dy = c.Y - Y_;
  const double d2 = dx * dx + dy * dy;
  const double d = std::sqrt(d2);
  // The circle inside the disc: covered whole. Shrunk by a share, so that a
  // circle that only just touches the disc's edge from inside stays open.
  if (d + Rho_ < b * (1.0 - CosinePush)) {
    Whole_ = true;
    return false;
  }
  if (d == 0.0 || d >= Rho_ + b || d + b <= Rho_) return true;
  // The covered half angle: the cosine rule, pushed towards smaller arcs.
  const double size = (Rho_ * Rho_ + d2 + b * b) / (2.0 * Rho_ * d);
  const double cosine = (Rho_ * Rho_ + d2 - b * b) / (2.0 * Rho_ * d) + CosinePush * size;
  if (cosine >= 1.0) return true;
  const double half = std::acos(std::max(cosine, -1.0)) - ArcShort;
  if (half <= 0.0) return true;
  const double mid = Wrap(std::atan2(dy, dx) - Near_);
  Arcs_.push_back({mid - half, mid + half});
  return true;
}

double TArcBound::Bound(double& cosine) const {
  cosine = 1.0;
  if (Whole_) return Infinity;
  // The covered run around the near point, as (lo, hi) about 0; arcs are
  // also seen shifted by a turn either way.
  double lo = 0.0, hi = 0.0;
  bool covered = false;
  for (bool grew = true; grew;) {
    grew = false;
    for (const TArc& a : Arcs_) {
      for (const double shift : {0.0, 2.0 * Pi, -2.0 * Pi}) {
        const double alo = a.Lo + shift;
        const double ahi = a.Hi + shift;
        const bool meets = covered ? (alo < hi && ahi > lo) : (alo < 0.0 && ahi > 0.0);
        if (!meets) continue;
        if (!covered) {
          covered = true;
          lo = alo;
          hi = ahi;
          grew = true;
        } else if (alo < lo || ahi > hi) {
          lo = std::min(lo, alo);
          hi = std::max(hi, ahi);
          grew = true;
        }
      }
    }
    if (hi - lo >= 2.0 * Pi) return Infinity;
  }
  // Rounded towards 1, which can only lower the bounds made from it.
  // The distance at angle phi from the near point: sqrt(L^2 + rho^2 -
  // 2 L rho cos phi), growing with |phi| up to pi.
  const double phi = covered ? std::min(std::min(-lo, hi), Pi) : 0.0;
  cosine = std::min(1.0, std::cos(phi) + CosinePush);
  const double sq = Len_ * Len_ + Rho_ * Rho_ - 2.0 * Len_ * Rho_ * cosine;
  return std::sqrt(std::max(sq, 0.0));
}

}  // namespace samplegen::nearest
