#include "generation/placement/nearest/arc_bound.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace samplegen::nearest {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double Turn = TArcBound::Turn;
constexpr double HalfTurn = Turn / 2.0;

// An arc's half-angle cosine is pushed this share of its terms' size towards
// no arc at all. The size is at least 1 and the sine of the half angle at
// most 1, so each end moves in by at least 2^-36 rad: far above the rounding
// of that cosine and of the few products and quotients that turn the end
// into a turn measure, so a computed arc lies inside the true one.
constexpr double CosinePush = 0x1p-36;

// The turn measures of directions (c0, s0) and (c1, s1), c along the near
// point's direction and s across it: each in (-2, 2]. One division serves
// both; its rounding moves a measure by a few ulps, far below CosinePush.
void MeasuresOf(double c0, double s0, double c1, double s1, double& m0, double& m1) {
  const double a0 = std::fabs(c0) + std::fabs(s0);
  const double a1 = std::fabs(c1) + std::fabs(s1);
  const double both = 1.0 / (a0 * a1);
  const double share0 = s0 * a1 * both;
  const double share1 = s1 * a0 * both;
  m0 = c0 >= 0.0 ? share0 : (s0 >= 0.0 ? HalfTurn - share0 : -HalfTurn - share0);
  m1 = c1 >= 0.0 ? share1 : (s1 >= 0.0 ? HalfTurn - share1 : -HalfTurn - share1);
}

// The cosine of the half angle of the arc of circle (rho) that a disc of
// radius b at distance d covers, pushed towards a shorter arc: +inf for no
// arc, -inf for the whole circle.
double HalfCosine(double rho, double d, double b) {
  // Shrunk by a share, so that a circle that only just touches the disc's
  // edge from inside stays open.
  if (d + rho < b * (1.0 - CosinePush)) return -Infinity;
  if (d == 0.0 || d >= rho + b || d + b <= rho) return Infinity;
  const double across = 1.0 / (2.0 * rho * d);
  const double size = (rho * rho + d * d + b * b) * across;
  return (rho * rho + d * d - b * b) * across + CosinePush * size;
}

// The arc of circle (centre (x, y), radius rho, near direction (nx, ny))
// that disc (c, b) covers, as turn measures (lo, hi) from the near point,
// lo in (-2, 2] and hi - lo below 4, taken short. False for no arc; `whole`
// set when the disc covers the circle.
bool ArcOf(double x, double y, double rho, double nx, double ny, const TDisc& c, double b,
           double& lo, double& hi, bool& whole) {
  const double dx = c.X - x;
  const double dy = c.Y - y;
  const double d = std::sqrt(dx * dx + dy * dy);
  const double cosine = HalfCosine(rho, d, b);
  whole = cosine == -Infinity;
  if (whole || !(cosine < 1.0)) return false;
  // The disc's direction from the centre, along and across the near one,
  // turned by the half angle either way; a cosine below -1 leaves the
  // half angle at pi.
  const double unit = 1.0 / d;
  const double mc = (dx * nx + dy * ny) * unit;
  const double ms = (dy * nx - dx * ny) * unit;
  const double k = std::max(cosine, -1.0);
  const double sine = std::sqrt((1.0 - k) * (1.0 + k));
  MeasuresOf(mc * k + ms * sine, ms * k - mc * sine, mc * k - ms * sine, ms * k + mc * sine, lo,
             hi);
  // The arc runs from lo up to hi; through the far point when hi lies below.
  if (hi <= lo) hi += Turn;
  return true;
}

// A float no farther from 0 than v >= 0.
float Towards0(double v) {
  const auto f = static_cast<float>(v);
  return static_cast<double>(f) > v ? std::nextafter(f, 0.0f) : f;
}

}  // namespace

void TArcBound::NearDirection(const TDisc& d, double& nx, double& ny) {
  const double len = std::sqrt(d.X * d.X + d.Y * d.Y);
  nx = len == 0.0 ? 1.0 : -d.X / len;
  ny = len == 0.0 ? 0.0 : -d.Y / len;
}

double TArcBound::CosineOf(double turn) {
  // The direction (1 - t, t) on the near half, (1 - t, 2 - t) on the far.
  const double t = std::min(std::fabs(turn), HalfTurn);
  const double along = 1.0 - t;
  const double across = t <= 1.0 ? t : HalfTurn - t;
  return along / std::sqrt(along * along + across * across);
}

void TArcBound::Start(const TDisc& d, double rho) {
  X_ = d.X;
  Y_ = d.Y;
  Rho_ = rho;
  Len_ = std::sqrt(d.X * d.X + d.Y * d.Y);
  NearDirection(d, Nx_, Ny_);
  Arcs_.clear();
  Whole_ = false;
}

bool TArcBound::Cover(const TDisc& c, double b, std::uint32_t who) {
  const double dx = c.X - X_;
  const double dy = c.Y - Y_;
  // Too far to reach the circle: leaving a disc out only keeps more open.
  if (dx * dx + dy * dy >= (Rho_ + b) * (Rho_ + b)) return true;
  double lo = 0.0, hi = 0.0;
  bool whole = false;
  if (ArcOf(X_, Y_, Rho_, Nx_, Ny_, c, b, lo, hi, whole)) Arcs_.push_back({lo, hi, who});
  Whole_ = Whole_ || whole;
  return !whole;
}

double TArcBound::Bound(TRunEnds& ends) const {
  ends = {};
  if (Whole_) return Infinity;
  // The covered run around the near point, as (lo, hi) about 0; arcs are
  // also seen shifted by a turn either way. An arc's Lo lies above -2, so
  // its copy a turn up can meet the run only once the run's upper end is
  // past 2; the copy a turn down, only when the arc runs past the far point
  // (Hi above 2) or the run's lower end is below -2. The copies that cannot
  // meet the run are passed over.
  double lo = 0.0, hi = 0.0;
  bool covered = false;
  bool grew = true;
  auto take = [&](double alo, double ahi, std::uint32_t by) {
    if (!covered) {
      if (!(alo < 0.0 && ahi > 0.0)) return;
      covered = true;
      lo = alo;
      hi = ahi;
      ends.LoBy = ends.HiBy = by;
      grew = true;
      return;
    }
    if (!(alo < hi && ahi > lo)) return;
    if (alo < lo) {
      lo = alo;
      ends.LoBy = by;
      grew = true;
    }
    if (ahi > hi) {
      hi = ahi;
      ends.HiBy = by;
      grew = true;
    }
  };
  while (grew) {
    grew = false;
    for (const TArc& a : Arcs_) {
      take(a.Lo, a.Hi, a.By);
      if (hi > HalfTurn) take(a.Lo + Turn, a.Hi + Turn, a.By);
      if (a.Hi > HalfTurn || lo < -HalfTurn) take(a.Lo - Turn, a.Hi - Turn, a.By);
    }
    if (hi - lo >= Turn) return Infinity;
  }
  if (covered) {
    ends.Lo = Towards0(-lo);
    ends.Hi = Towards0(hi);
  }
  // The distance at angle phi from the near point: sqrt(L^2 + rho^2 -
  // 2 L rho cos phi), growing with |phi| up to pi.
  const double phi = covered ? std::min(-lo, hi) : 0.0;
  // Rounded towards 1, which can only lower the bounds made from it.
  const double cosine = std::min(1.0, CosineOf(phi) + CosinePush);
  const double sq = Len_ * Len_ + Rho_ * Rho_ - 2.0 * Len_ * Rho_ * cosine;
  return std::sqrt(std::max(sq, 0.0));
}

double TArcBound::DistanceAt(const TDisc& d, double rho, double turn) {
  const double len2 = d.X * d.X + d.Y * d.Y;
  const double cosine = std::min(1.0, CosineOf(turn) + CosinePush);
  const double sq = len2 + rho * rho - 2.0 * std::sqrt(len2) * rho * cosine;
  return std::sqrt(std::max(sq, 0.0));
}

bool TArcBound::Rises(const TDisc& d, double rho, const TRunEnds& ends) {
  // The ends are rounded towards the near point, so their cosine is no
  // smaller than that of the run's true end; pushed up, it also outweighs
  // the rounding of the product.
  const double turn = ends.LoBy == TRunEnds::NoDisc ? 0.0 : std::min<double>(ends.Lo, ends.Hi);
  const double cosine = CosineOf(turn) + CosinePush;
  return rho - std::sqrt(d.X * d.X + d.Y * d.Y) * cosine >= 0.0;
}

double TArcBound::EndAt(const TDisc& d, double rho, const TDisc& c, double b, bool upper,
                        double at) {
  double nx = 1.0, ny = 0.0;
  NearDirection(d, nx, ny);
  double lo = 0.0, hi = 0.0;
  bool whole = false;
  if (!ArcOf(d.X, d.Y, rho, nx, ny, c, b, lo, hi, whole)) return whole ? -1.0 : at;
  // The end as a measure from the near point on its side, in the turn that
  // lies nearest the end seen before.
  double end = upper ? hi : -lo;
  while (end > at + HalfTurn) end -= Turn;
  while (end <= at - HalfTurn) end += Turn;
  return std::max(end, at);
}

}  // namespace samplegen::nearest
