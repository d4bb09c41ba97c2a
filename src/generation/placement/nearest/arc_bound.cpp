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

double NearAngle(const TDisc& d) { return d.X == 0.0 && d.Y == 0.0 ? 0.0 : std::atan2(-d.Y, -d.X); }

// The half angle of the arc of circle (rho) that a disc of radius b at
// distance d covers, taken short: 0 for none, -1 for the whole circle.
double HalfAngle(double rho, double d2, double b) {
  const double d = std::sqrt(d2);
  // Shrunk by a share, so that a circle that only just touches the disc's
  // edge from inside stays open.
  if (d + rho < b * (1.0 - CosinePush)) return -1.0;
  if (d == 0.0 || d >= rho + b || d + b <= rho) return 0.0;
  const double size = (rho * rho + d2 + b * b) / (2.0 * rho * d);
  const double cosine = (rho * rho + d2 - b * b) / (2.0 * rho * d) + CosinePush * size;
  if (cosine >= 1.0) return 0.0;
  return std::max(std::acos(std::max(cosine, -1.0)) - ArcShort, 0.0);
}

// A float no farther from 0 than v >= 0.
float Towards0(double v) {
  const auto f = static_cast<float>(v);
  return static_cast<double>(f) > v ? std::nextafter(f, 0.0f) : f;
}

}  // namespace

void TArcBound::Start(const TDisc& d, double rho) {
  X_ = d.X;
  Y_ = d.Y;
  Rho_ = rho;
  Len_ = std::sqrt(d.X * d.X + d.Y * d.Y);
  Near_ = NearAngle(d);
  Arcs_.clear();
  Whole_ = false;
}

bool TArcBound::Cover(const TDisc& c, double b, std::uint32_t who) {
  const double dx = c.X - X_;
  const double dy = c.Y - Y_;
  const double d2 = dx * dx + dy * dy;
  // Too far to reach the circle: leaving a disc out only keeps more open.
  if (d2 >= (Rho_ + b) * (Rho_ + b)) return true;
  const double half = HalfAngle(Rho_, d2, b);
  if (half < 0.0) {
    Whole_ = true;
    return false;
  }
  if (half == 0.0) return true;
  const double mid = Wrap(std::atan2(dy, dx) - Near_);
  Arcs_.push_back({mid - half, mid + half, who});
  return true;
}

double TArcBound::Bound(TRunEnds& ends) const {
  ends = {};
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
          ends.LoBy = ends.HiBy = a.By;
          grew = true;
          continue;
        }
        if (alo < lo) {
          lo = alo;
          ends.LoBy = a.By;
          grew = true;
        }
        if (ahi > hi) {
          hi = ahi;
          ends.HiBy = a.By;
          grew = true;
        }
      }
    }
    if (hi - lo >= 2.0 * Pi) return Infinity;
  }
  if (covered) {
    ends.Lo = Towards0(-lo);
    ends.Hi = Towards0(hi);
  }
  // The distance at angle phi from the near point: sqrt(L^2 + rho^2 -
  // 2 L rho cos phi), growing with |phi| up to pi.
  const double phi = covered ? std::min(-lo, hi) : 0.0;
  // Rounded towards 1, which can only lower the bounds made from it.
  const double cosine = std::min(1.0, std::cos(std::min(phi, Pi)) + CosinePush);
  const double sq = Len_ * Len_ + Rho_ * Rho_ - 2.0 * Len_ * Rho_ * cosine;
  return std::sqrt(std::max(sq, 0.0));
}

double TArcBound::DistanceAt(const TDisc& d, double rho, double angle) {
  const double len2 = d.X * d.X + d.Y * d.Y;
  const double cosine = std::min(1.0, std::cos(std::min(angle, Pi)) + CosinePush);
  const double sq = len2 + rho * rho - 2.0 * std::sqrt(len2) * rho * cosine;
  return std::sqrt(std::max(sq, 0.0));
}

double TArcBound::EndAt(const TDisc& d, double rho, const TDisc& c, double b, bool upper,
                        double at) {
  const double dx = c.X - d.X;
  const double dy = c.Y - d.Y;
  const double half = HalfAngle(rho, dx * dx + dy * dy, b);
  if (half < 0.0) return -1.0;
  const double mid = Wrap(std::atan2(dy, dx) - NearAngle(d));
  // The end as an angle from the near point on its side, in the turn that
  // lies nearest the end seen before.
  double end = upper ? mid + half : half - mid;
  while (end > at + Pi) end -= 2.0 * Pi;
  while (end <= at - Pi) end += 2.0 * Pi;
  return std::max(end, at);
}

}  // namespace samplegen::nearest
