// The continuous rule's arithmetic: the candidates for a new circle's centre,
// the test that a point is free, and the order in which candidates win. The
// engine and the straightforward search in the tests share these, so that
// both compute every candidate, and every verdict on it, to the same bits:
// the engine then gives the straightforward answer exactly whenever it looks
// at the winning candidate, which its argument (nearest_engine.cpp) shows.
//
// Only IEEE +, -, *, / and sqrt appear here, each correctly rounded and
// never contracted, so every machine computes the same candidates.
#pragma once

#include <cmath>
#include <cstddef>

namespace samplegen::nearest {

// A placed circle as the rule sees it.
struct TDisc {
  double X;
  double Y;
  double R;
};

// A candidate centre and its distance from the origin, sqrt(x^2 + y^2) as
// computed: the distance the rule compares, ties being equal doubles.
struct TSpot {
  double X = 0.0;
  double Y = 0.0;
  double Norm = 0.0;
};

inline TSpot SpotAt(double x, double y) { return {x, y, std::sqrt(x * x + y * y)}; }

// A new circle may overlap a placed one by this much of the cluster's size
// and still count as free: the candidates are computed, not exact, and a
// candidate that touches three circles (the hexagonal packing is full of
// them) lies a few ulps inside one of them. A power of two, so that radii
// scaled by a power of two give centres scaled exactly alike.
inline constexpr double OverlapShare = 0x1p-40;  // 9.1e-13

// The cluster's size as the tolerance measures it: the largest |X| + |Y| +
// |R| of the placed circles (kept as a running maximum), plus |r|.
inline double ExtentOf(const TDisc& d) { return std::fabs(d.X) + std::fabs(d.Y) + std::fabs(d.R); }
inline double ToleranceFor(double largestExtent, double r) {
  return OverlapShare * (largestExtent + std::fabs(r));
}

// Whether the placed disc keeps a circle of radius r off the point: its
// centre lies nearer than R + r - tol. A disc with R + r <= tol keeps it off
// nothing.
inline bool Excludes(const TDisc& d, double x, double y, double r, double tol) {
  const double reach = d.R + r - tol;
  if (reach <= 0.0) return false;
  const double dx = x - d.X;
  const double dy = y - d.Y;
  return dx * dx + dy * dy < reach * reach;
}

// The point of the inflated circle |p - C| = R + r nearest the origin, when
// R + r > 0; for a disc centred on the origin, the point at angle 0.
inline bool NearPoint(const TDisc& d, double r, TSpot& out) {
  const double rho = d.R + r;
  if (rho <= 0.0) return false;
  const double len = std::sqrt(d.X * d.X + d.Y * d.Y);
  if (len == 0.0) {
    out = SpotAt(rho, 0.0);
    return true;
  }
  const double f = 1.0 - rho / len;
  out = SpotAt(f * d.X, f * d.Y);
  return true;
}

// A crossing counts as a tangency when h^2 / d^2 falls below zero by no more
// than this, rounding of an exact tangency.
inline constexpr double TangentSlack = 0x1p-40;

// The crossings of the inflated circles of a and b (a placed before b, so
// that both callers compute them alike): 0, 1 (a tangency) or 2 points, the
// one to the left of a -> b first.
inline int Crossings(const TDisc& a, const TDisc& b, double r, TSpot out[2]) {
  const double ra = a.R + r;
  const double rb = b.R + r;
  if (ra <= 0.0 || rb <= 0.0) return 0;
  const double dx = b.X - a.X;
  const double dy = b.Y - a.Y;
  const double d2 = dx * dx + dy * dy;
  if (d2 == 0.0) return 0;
  // Along a -> b the crossings lie t of the way, and h of the length aside.
  const double t = (ra * ra - rb * rb + d2) / (2.0 * d2);
  double h2 = ra * ra / d2 - t * t;
  if (h2 < 0.0) {
    if (h2 < -TangentSlack) return 0;
    h2 = 0.0;
  }
  const double bx = a.X + t * dx;
  const double by = a.Y + t * dy;
  if (h2 == 0.0) {
    out[0] = SpotAt(bx, by);
    return 1;
  }
  const double h = std::sqrt(h2);
  out[0] = SpotAt(bx - h * dy, by + h * dx);
  out[1] = SpotAt(bx + h * dy, by - h * dx);
  return 2;
}

// 0 for a polar angle in [0, pi), 1 for one in [pi, 2 pi); the origin is at
// angle 0.
inline int HalfOf(const TSpot& p) { return (p.Y < 0.0 || (p.Y == 0.0 && p.X < 0.0)) ? 1 : 0; }

// The rule's order: the nearer first; at equal distances the smaller polar
// angle in [0, 2 pi) from the positive x axis; points in one direction at
// one distance by x, then y, and a coordinate of 0 before -0, so that the
// order is total on the bits and the winner does not depend on the order
// candidates come in. (Two formulas can give one point with zeros of either
// sign: the near point of a circle whose inflated circle holds the origin,
// f * Y with f < 0 and Y = 0, and a tangency there.)
inline bool Before(const TSpot& p, const TSpot& q) {
  if (p.Norm != q.Norm) return p.Norm < q.Norm;
  const int hp = HalfOf(p);
  const int hq = HalfOf(q);
  if (hp != hq) return hp < hq;
  const double cross = p.X * q.Y - p.Y * q.X;
  if (cross != 0.0) return cross > 0.0;
  if (p.X != q.X) return p.X < q.X;
  if (p.Y != q.Y) return p.Y < q.Y;
  if (std::signbit(p.X) != std::signbit(q.X)) return !std::signbit(p.X);
  return std::signbit(q.Y) && !std::signbit(p.Y);
}

}  // namespace samplegen::nearest
