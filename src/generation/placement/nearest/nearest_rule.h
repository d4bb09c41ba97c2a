// The continuous rule's arithmetic: the candidates for a new circle's centre,
// the test that a point is free, and the order in which candidates win. The
// engine and the straightforward search in the tests share these, so that
// both compute every candidate, and every verdict on it, to the same bits:
// the engine then gives the straightforward answer exactly whenever it looks
// at the winning candidate, which its argument (nearest_engine.cpp) shows.
//
// Only IEEE +, -, *, / and sqrt appear here, each correctly rounded and
// never contracted, so every machine computes the same candidates; the
// order compares angles in exact integer arithmetic.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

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

// The product a b held exactly: Mag times 2^Exp, Mag an integer of 105 or
// 106 bits in Hi:Lo (0 when a or b is), each mantissa taken whole as an
// integer of 53 bits and multiplied in 32-bit pieces.
struct TExactProduct {
  std::uint64_t Hi = 0;
  std::uint64_t Lo = 0;
  int Exp = 0;
  bool Negative = false;
};
inline TExactProduct ExactProduct(double a, double b) {
  TExactProduct out;
  if (a == 0.0 || b == 0.0) return out;
  int ea = 0, eb = 0;
  // frexp gives a fraction in [0.5, 1) for denormals too, so each mantissa
  // is an integer in [2^52, 2^53).
  const auto ma = static_cast<std::uint64_t>(std::ldexp(std::fabs(std::frexp(a, &ea)), 53));
  const auto mb = static_cast<std::uint64_t>(std::ldexp(std::fabs(std::frexp(b, &eb)), 53));
  const std::uint64_t ah = ma >> 32, al = ma & 0xFFFFFFFFu;
  const std::uint64_t bh = mb >> 32, bl = mb & 0xFFFFFFFFu;
  const std::uint64_t middle = ah * bl + al * bh;  // below 2^54
  const std::uint64_t low = al * bl;
  out.Lo = low + (middle << 32);
  out.Hi = ah * bh + (middle >> 32) + (out.Lo < low ? 1u : 0u);
  out.Exp = ea + eb - 106;
  if (out.Hi >> 41 == 0) {  // 105 bits: shifted to 106, so that Exp orders
    out.Hi = out.Hi << 1 | out.Lo >> 63;
    out.Lo <<= 1;
    --out.Exp;
  }
  out.Negative = (a < 0.0) != (b < 0.0);
  return out;
}

// The sign of a - b for exact products, -1, 0 or 1.
inline int SignOfDifference(const TExactProduct& a, const TExactProduct& b) {
  const bool aZero = a.Hi == 0, bZero = b.Hi == 0;
  if (aZero && bZero) return 0;
  if (aZero) return b.Negative ? 1 : -1;
  if (bZero || a.Negative != b.Negative) return a.Negative ? -1 : 1;
  int larger = 0;  // of the magnitudes: 1 when a's
  if (a.Exp != b.Exp) {
    larger = a.Exp > b.Exp ? 1 : -1;
  } else if (a.Hi != b.Hi) {
    larger = a.Hi > b.Hi ? 1 : -1;
  } else if (a.Lo != b.Lo) {
    larger = a.Lo > b.Lo ? 1 : -1;
  }
  return a.Negative ? -larger : larger;
}

// The sign of p.X q.Y - p.Y q.X, exactly: 1 when q lies counterclockwise of
// p by less than pi. Rounded, the cross product of points a few ulps apart
// can order three of them in a cycle.
inline int TurnFrom(const TSpot& p, const TSpot& q) {
  return SignOfDifference(ExactProduct(p.X, q.Y), ExactProduct(p.Y, q.X));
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
  if (p.X == q.X && p.Y == q.Y) {
    // One point (a crossing is found from both its circles), but for the
    // signs of zeros; what follows would come to the same.
    if (std::signbit(p.X) != std::signbit(q.X)) return !std::signbit(p.X);
    return std::signbit(q.Y) && !std::signbit(p.Y);
  }
  const int hp = HalfOf(p);
  const int hq = HalfOf(q);
  if (hp != hq) return hp < hq;
  const int turn = TurnFrom(p, q);
  if (turn != 0) return turn > 0;
  if (p.X != q.X) return p.X < q.X;
  return p.Y < q.Y;
}

}  // namespace samplegen::nearest
