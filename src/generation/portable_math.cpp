#include "generation/portable_math.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace samplegen::portable {
namespace {

// --- Double-double arithmetic -------------------------------------------
// A value as the unevaluated sum Hi + Lo. The transformations marked exact
// are exact in IEEE double arithmetic rounding to nearest; the others carry
// a relative error of a few 2^-106.

using TDouble2 = TDoubleDouble;

// a + b exactly, given |a| >= |b| or a == 0 (Dekker).
inline TDouble2 FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a + b exactly, for any a and b (Knuth).
inline TDouble2 TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// a as two halves of at most 26 significant bits (Veltkamp), so that the
// product of two halves is exact. Every value split here is below 2^21, far
// from where the splitting constant would overflow.
inline TDouble2 Split(double a) {
  constexpr double Splitter = 134217729.0;  // 2^27 + 1
  const double c = Splitter * a;
  const double hi = c - (c - a);
  return {hi, a - hi};
}

// a * b exactly (Dekker).
inline TDouble2 TwoProd(double a, double b) {
  const double p = a * b;
  const TDouble2 x = Split(a);
  const TDouble2 y = Split(b);
  return {p, ((x.Hi * y.Hi - p) + x.Hi * y.Lo + x.Lo * y.Hi) + x.Lo * y.Lo};
}

inline TDouble2 Neg(TDouble2 a) { return {-a.Hi, -a.Lo}; }

inline TDouble2 Add(TDouble2 a, TDouble2 b) {
  TDouble2 s = TwoSum(a.Hi, b.Hi);
  const TDouble2 t = TwoSum(a.Lo, b.Lo);
  s = FastTwoSum(s.Hi, s.Lo + t.Hi);
  return FastTwoSum(s.Hi, s.Lo + t.Lo);
}

inline TDouble2 Mul(TDouble2 a, TDouble2 b) {
  const TDouble2 p = TwoProd(a.Hi, b.Hi);
  return FastTwoSum(p.Hi, p.Lo + (a.Hi * b.Lo + a.Lo * b.Hi));
}

inline TDouble2 Mul(TDouble2 a, double b) {
  const TDouble2 p = TwoProd(a.Hi, b);
  return FastTwoSum(p.Hi, p.Lo + a.Lo * b);
}

// a / b: the quotient of the leading parts, corrected twice.
TDouble2 Div(TDouble2 a, TDouble2 b) {
  const double q1 = a.Hi / b.Hi;
  TDouble2 r = Add(a, Neg(Mul(b, q1)));
  const double q2 = r.Hi / b.Hi;
  r = Add(r, Neg(Mul(b, q2)));
  const double q3 = r.Hi / b.Hi;
  return Add(FastTwoSum(q1, q2), {q3, 0.0});
}

template <std::size_t N>
TDouble2 Horner(const std::array<TDouble2, N>& c, TDouble2 x) {
  TDouble2 p = c[N - 1];
  for (std::size_t k = N - 1; k-- > 0;) p = Add(Mul(p, x), c[k]);
  return p;
}

// --- Rounding --------------------------------------------------------------

constexpr double FastError = fast::ErrorBound;

// Stores the double that v rounds to when every value within err of
// Hi + Lo rounds to it too: then it is the correctly rounded value of
// whatever v approximates within err. Rounding is monotone, so the two ends
// decide; err is widened by far more than the roundings of the test itself.
inline bool Decided(TDouble2 v, double err, double& out) {
  const double up = v.Hi + (v.Lo + err);
  const double down = v.Hi + (v.Lo - err);
  if (up != down) return false;
  out = up;
  return true;
}

// --- Reduction by pi/2 -------------------------------------------------

// pi/2 in five parts, within 2^-214 of it together. The first three have
// 33 significant bits, so k times them is exact for |k| < 2^20.
constexpr double PiOver2_1 = 0x1.921fb544p+0;
constexpr double PiOver2_2 = 0x1.0b4611a6p-34;
constexpr double PiOver2_3 = 0x1.3198a2ep-69;
constexpr double PiOver2_4 = 0x1.b839a252049c1p-104;
constexpr double PiOver2_5 = 0x1.14cf98e804178p-160;
constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double PiOver4 = 0x1.921fb54442d18p-1;

struct TReduced {
  TDouble2 Y;        // x - k pi/2, |Y| within pi/4 and a rounding
  int Quadrant = 0;  // k modulo 4
};

// x - k pi/2 for the whole number k nearest x 2/pi. The first three parts
// of k pi/2 are taken off exactly, the last two are below 2^-83 and rounded,
// so the result is within about 2^-140 absolutely for |k| < 2^20, and within
// 2^-100 relatively wherever |y| > 2^-40. The doubles below 8 come no nearer
// a multiple of pi/2 than 2^-54.
TReduced Reduce(double x) {
  if (std::fabs(x) <= PiOver4) return {{x, 0.0}, 0};
  const double k = std::nearbyint(x * TwoOverPi);
  // k >= 1 here, so x and k P1 are within a factor 2 of each other: exact.
  const double t = x - k * PiOver2_1;
  const TDouble2 s = TwoSum(t, -(k * PiOver2_2));
  const TDouble2 u = TwoSum(s.Hi, -(k * PiOver2_3));
  const double lo = ((s.Lo + u.Lo) - k * PiOver2_4) - k * PiOver2_5;
  return {FastTwoSum(u.Hi, lo), static_cast<int>(static_cast<std::int64_t>(k) & 3)};
}

// --- The careful evaluations --------------------------------------------

// (-1)^k / (2k+1)! and (-1)^k / (2k)!: the Taylor coefficients of sin y / y
// and cos y in y^2. Sixteen terms leave below 2^-113 for |y| <= pi/4.
struct TTaylor {
  std::array<TDouble2, 16> Sin, Cos;
};

const TTaylor& Taylor() {
  static const TTaylor taylor = [] {
    TTaylor t;
    TDouble2 inverse{1.0, 0.0};  // 1 / n!
    for (std::size_t n = 0; n < 32; ++n) {
      if (n > 0) inverse = Div(inverse, {static_cast<double>(n), 0.0});
      const TDouble2 signed_ = (n / 2) % 2 == 0 ? inverse : Neg(inverse);
      (n % 2 == 0 ? t.Cos : t.Sin)[n / 2] = signed_;
    }
    return t;
  }();
  return taylor;
}

using TSinCos2 = TSinCosDouble;

TSinCos2 CarefulReduced(TDouble2 y) {
  const TDouble2 y2 = Mul(y, y);
  return {Mul(Horner(Taylor().Sin, y2), y), Horner(Taylor().Cos, y2)};
}

// sin x or cos x of a reduced x: the quadrant picks which of sin y, cos y
// it is, and its sign.
inline bool QuadrantTakesCos(int quadrant, bool forCos) { return (quadrant % 2 == 1) != forCos; }
inline TDouble2 SignForQuadrant(TDouble2 v, int quadrant, bool forCos) {
  const bool negates = forCos ? quadrant == 1 || quadrant == 2 : quadrant >= 2;
  return negates ? Neg(v) : v;
}

// sin and cos of x from those of its reduced argument.
TSinCos2 ByQuadrant(const TSinCos2& r, int quadrant) {
  const auto one = [&](bool forCos) {
    return SignForQuadrant(QuadrantTakesCos(quadrant, forCos) ? r.Cos : r.Sin, quadrant, forCos);
  };
  return {one(false), one(true)};
}

// ln 2 in three parts, within 2^-157 together; the first has 42 significant
// bits, so e times it is exact for every binary exponent e of a double.
constexpr double Ln2_1 = 0x1.62e42fefa38p-1;
constexpr double Ln2_2 = 0x1.ef35793c7673p-45;
constexpr double Ln2_3 = 0x1.f97b57a079a19p-103;

// 1 / (2k+1): log m = 2 atanh s = 2 s (1 + s^2/3 + s^4/5 + ...) with
// s = (m-1)/(m+1), |s| <= 0.172 for m in [0.7, 1.42]; 23 terms leave below
// 2^-111.
const std::array<TDouble2, 23>& AtanhSeries() {
  static const auto series = [] {
    std::array<TDouble2, 23> c;
    for (std::size_t k = 0; k < c.size(); ++k)
      c[k] = Div({1.0, 0.0}, {static_cast<double>(2 * k + 1), 0.0});
    return c;
  }();
  return series;
}

// log(m 2^e) for m in [0.7, 1.42].
TDouble2 CarefulLog(double m, int e) {
  const double ed = e;
  const TDouble2 s = Div({m - 1.0, 0.0}, TwoSum(m, 1.0));  // m - 1 is exact
  const TDouble2 atanh = Mul(Horner(AtanhSeries(), Mul(s, s)), s);
  TDouble2 scaled = Add({ed * Ln2_1, 0.0}, TwoProd(ed, Ln2_2));
  scaled = Add(scaled, {ed * Ln2_3, 0.0});
  return Add(scaled, {2.0 * atanh.Hi, 2.0 * atanh.Lo});
}

// x = m 2^e with m in [1, 2), or in [0.7, 1) for the table's upper cells, so
// that log x never comes out of a cancellation between e ln 2 and log m.
struct TSplitLog {
  double M = 0.0;
  int E = 0;
  int Cell = 0;  // floor((m' - 1) 128) for the m' in [1, 2) before halving
};

constexpr int LogCells = 128;
constexpr int FirstHalvedCell = 53;  // m' from 1 + 53/128 > sqrt 2 on

TSplitLog SplitForLog(double x) {
  TSplitLog s;
  // A subnormal x is scaled into the normal range first; both steps exact.
  const bool subnormal = x < std::numeric_limits<double>::min();
  const auto bits = std::bit_cast<std::uint64_t>(subnormal ? x * 0x1p54 : x);
  constexpr std::uint64_t ExponentOne = 0x3ff0000000000000;
  constexpr std::uint64_t Mantissa = 0x000fffffffffffff;
  s.M = std::bit_cast<double>((bits & Mantissa) | ExponentOne);
  s.E = static_cast<int>(bits >> 52) - 1023 - (subnormal ? 54 : 0);
  s.Cell = static_cast<int>((s.M - 1.0) * LogCells);  // both steps exact
  if (s.Cell >= FirstHalvedCell) {
    s.M *= 0.5;
    s.E += 1;
  }
  return s;
}

// --- The fast evaluations -----------------------------------------------

// sin and cos at a = j/128, j = 0..101, for the fast evaluation's
// expansion around the nearest of them; |y - a| <= 1/256. The leading parts
// come split as well, for exact products with them.
struct TTrigPoint {
  TDouble2 Sin, Cos;
  TDouble2 SinHalves, CosHalves;  // Split(Sin.Hi), Split(Cos.Hi)
};
constexpr int TrigPointsPerUnit = 128;
constexpr int TrigPoints = 102;  // 101/128 > pi/4

const std::array<TTrigPoint, TrigPoints>& TrigPointTable() {
  static const auto table = [] {
    std::array<TTrigPoint, TrigPoints> t;
    for (std::size_t j = 0; j < t.size(); ++j) {
      const TSinCos2 v = CarefulReduced({static_cast<double>(j) / TrigPointsPerUnit, 0.0});
      t[j] = {v.Sin, v.Cos, Split(v.Sin.Hi), Split(v.Cos.Hi)};
    }
    return t;
  }();
  return table;
}

// a * b exactly, for a given with its halves.
inline TDouble2 TwoProd(double a, TDouble2 aHalves, double b) {
  const double p = a * b;
  const TDouble2 y = Split(b);
  return {p, ((aHalves.Hi * y.Hi - p) + aHalves.Hi * y.Lo + aHalves.Lo * y.Hi) +
                 aHalves.Lo * y.Lo};
}

// A reduced y as the table point a nearest it and z = y - a, with the parts
// of the expansion that sin and cos share: sin z - z and w = 1 - cos z, in
// double. Both are below 2^-16 of the results they enter, so their own
// roundings stay below 2^-69 of those.
struct TNearPoint {
  const TTrigPoint* Point = nullptr;
  double Sign = 1.0;  // -1 for y < 0, where a = -j/128 and sin a is -Sin
  double Zh = 0.0, Zl = 0.0;
  double SinTail = 0.0;  // sin z - z
  double W = 0.0;        // 1 - cos z
};

TNearPoint NearPoint(TDouble2 y) {
  TNearPoint n;
  const double jd = std::nearbyint(y.Hi * TrigPointsPerUnit);
  n.Sign = jd < 0.0 ? -1.0 : 1.0;
  n.Point = &TrigPointTable()[static_cast<std::size_t>(std::fabs(jd))];
  // y.Hi lies within a factor 2 of a when j != 0, so zh is exact.
  n.Zh = y.Hi - jd / TrigPointsPerUnit;
  n.Zl = y.Lo;
  const double z2 = n.Zh * n.Zh;
  // sin z - z to z^7 and w to z^6, for |z| <= 1/256: the next terms are
  // below 2^-74 of the results.
  n.SinTail = -n.Zh * z2 * (1.0 / 6 - z2 * (1.0 / 120 - z2 * (1.0 / 5040)));
  n.W = z2 * (0.5 - z2 * (1.0 / 24 - z2 * (1.0 / 720))) + n.Zh * n.Zl;
  return n;
}

// sin(a + z) = S + C z - S w + C (sin z - z), within FastError: C's leading
// part times z is exact, the rest is summed in double.
TDouble2 FastSin(const TNearPoint& n) {
  const TTrigPoint& t = *n.Point;
  const double sh = n.Sign * t.Sin.Hi;
  const TDouble2 p = TwoProd(t.Cos.Hi, t.CosHalves, n.Zh);
  const TDouble2 a = TwoSum(sh, p.Hi);
  const double lo = a.Lo + n.Sign * t.Sin.Lo + p.Lo + t.Cos.Hi * n.Zl + t.Cos.Lo * n.Zh +
                    t.Cos.Hi * n.SinTail - sh * n.W;
  return FastTwoSum(a.Hi, lo);
}

// cos(a + z) = C - S z - C w - S (sin z - z), the same way.
TDouble2 FastCos(const TNearPoint& n) {
  const TTrigPoint& t = *n.Point;
  const double sh = n.Sign * t.Sin.Hi;
  const TDouble2 sHalves{n.Sign * t.SinHalves.Hi, n.Sign * t.SinHalves.Lo};
  const TDouble2 p = TwoProd(sh, sHalves, n.Zh);
  const TDouble2 a = TwoSum(t.Cos.Hi, -p.Hi);
  const double lo = a.Lo + t.Cos.Lo - p.Lo - sh * n.Zl - n.Sign * t.Sin.Lo * n.Zh -
                    sh * n.SinTail - t.Cos.Hi * n.W;
  return FastTwoSum(a.Hi, lo);
}

// The table's reciprocals R (at most 20 significant bits) of its cells'
// centres, and -log R: log x = e ln 2 - log R + log1p(m R - 1). The cells
// next to 1 take R = 1, so that x near 1 gives t = x - 1 exactly.
struct TLogCell {
  double R = 1.0;
  TDouble2 MinusLogR;
};

const std::array<TLogCell, LogCells>& LogCellTable() {
  static const auto table = [] {
    std::array<TLogCell, LogCells> t;
    for (std::size_t j = 1; j + 1 < t.size(); ++j) {
      double centre = 1.0 + (static_cast<double>(j) + 0.5) / LogCells;
      if (static_cast<int>(j) >= FirstHalvedCell) centre *= 0.5;
      // 1/centre to 20 bits: scaled to [2^19, 2^20], rounded, scaled back.
      const double r = std::nearbyint(0x1p19 / centre) * 0x1p-19;
      const TSplitLog s = SplitForLog(r);
      t[j] = {r, Neg(CarefulLog(s.M, s.E))};
    }
    return t;
  }();
  return table;
}

// log x as Hi + Lo within FastError, for x split by SplitForLog.
TDouble2 FastLog(const TSplitLog& s) {
  const TLogCell& cell = LogCellTable()[static_cast<std::size_t>(s.Cell)];
  // m R exactly as p + pl: Dekker's product with R as its own upper half.
  const double p = s.M * cell.R;
  const TDouble2 m = Split(s.M);
  const double pl = (m.Hi * cell.R - p) + m.Lo * cell.R;
  // p lies in [1/2, 2], so p - 1 is exact, and t = th + tl exactly. pl is up
  // to 2^-53 while t may be as small as 2^-8 (or smaller), so t is
  // normalised before th stands for it in the terms past t.
  const TDouble2 t = TwoSum(p - 1.0, pl);
  const double th = t.Hi;
  const double tl = t.Lo;
  // log1p t = t - t^2/2 + t^3 (1/3 - t/4 + ...): |t| < 2^-7, and terms past
  // t^12 are below 2^-80 of t.
  const TDouble2 sq = TwoProd(th, th);
  const double halfH = 0.5 * sq.Hi;
  const double halfL = 0.5 * sq.Lo + th * tl;
  const double tail =
      sq.Hi * th *
      (1.0 / 3 -
       th * (1.0 / 4 -
             th * (1.0 / 5 -
                   th * (1.0 / 6 -
                         th * (1.0 / 7 -
                               th * (1.0 / 8 -
                                     th * (1.0 / 9 -
                                           th * (1.0 / 10 - th * (1.0 / 11 - th * (1.0 / 12))))))))));
  const double e = s.E;
  const TDouble2 a = TwoSum(e * Ln2_1, cell.MinusLogR.Hi);  // e Ln2_1 is exact
  const TDouble2 b = TwoSum(a.Hi, th);
  const TDouble2 c = TwoSum(b.Hi, -halfH);
  const double lo =
      a.Lo + b.Lo + c.Lo + e * Ln2_2 + cell.MinusLogR.Lo + tl - halfL + tail;
  return FastTwoSum(c.Hi, lo);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// sin x and cos x without an evaluation: NaN outside the domain, and at a
// zero the zero itself (keeping its sign) and 1.
bool Settled(double x, TSinCos& out) {
  if (!(std::fabs(x) <= MaxTrigArgument)) {  // NaN lands here too
    out = {NaN, NaN};
    return true;
  }
  if (x != 0.0) return false;
  out = {x, 1.0};
  return true;
}

// log x where x is not a positive finite number.
bool LogSpecial(double x, double& out) {
  if (x > 0.0 && x < Infinity) return false;
  out = std::isnan(x) ? x : x == 0.0 ? -Infinity : x < 0.0 ? NaN : x;
  return true;
}

// Only the one of sin y, cos y that the quadrant asks for is evaluated.
TDouble2 FastOne(const TReduced& r, const TNearPoint& n, bool forCos) {
  const TDouble2 v = QuadrantTakesCos(r.Quadrant, forCos) ? FastCos(n) : FastSin(n);
  return SignForQuadrant(v, r.Quadrant, forCos);
}

}  // namespace

namespace fast {

TSinCosDouble SinCos(double x) {
  const TReduced r = Reduce(x);
  const TNearPoint n = NearPoint(r.Y);
  return {FastOne(r, n, false), FastOne(r, n, true)};
}

TDoubleDouble Log(double x) { return FastLog(SplitForLog(x)); }

}  // namespace fast

namespace careful {

TSinCosDouble SinCosUnrounded(double x) {
  const TReduced r = Reduce(x);
  return ByQuadrant(CarefulReduced(r.Y), r.Quadrant);
}

TDoubleDouble LogUnrounded(double x) {
  const TSplitLog s = SplitForLog(x);
  return CarefulLog(s.M, s.E);
}

TSinCos SinCos(double x) {
  TSinCos out;
  if (Settled(x, out)) return out;
  const TSinCosDouble v = SinCosUnrounded(x);
  return {v.Sin.Hi, v.Cos.Hi};
}

double Log(double x) {
  double special;
  if (LogSpecial(x, special)) return special;
  return LogUnrounded(x).Hi;
}

}  // namespace careful

TSinCos SinCos(double x) {
  TSinCos out;
  if (Settled(x, out)) return out;
  const TReduced r = Reduce(x);
  const TNearPoint n = NearPoint(r.Y);
  const TDouble2 s = FastOne(r, n, false);
  const TDouble2 c = FastOne(r, n, true);
  if (Decided(s, FastError * std::fabs(s.Hi), out.Sin) &&
      Decided(c, FastError * std::fabs(c.Hi), out.Cos))
    return out;
  return careful::SinCos(x);
}

namespace {

// sin x (forCos false) or cos x alone, at about half the cost of both.
double One(double x, bool forCos) {
  TSinCos out;
  if (Settled(x, out)) return forCos ? out.Cos : out.Sin;
  const TReduced r = Reduce(x);
  const TDouble2 v = FastOne(r, NearPoint(r.Y), forCos);
  double rounded;
  if (Decided(v, FastError * std::fabs(v.Hi), rounded)) return rounded;
  const TSinCos c = careful::SinCos(x);
  return forCos ? c.Cos : c.Sin;
}

}  // namespace

double Sin(double x) { return One(x, false); }
double Cos(double x) { return One(x, true); }

double Log(double x) {
  double out;
  if (LogSpecial(x, out)) return out;
  const TSplitLog s = SplitForLog(x);
  const TDouble2 v = FastLog(s);
  if (Decided(v, FastError * std::fabs(v.Hi), out)) return out;
  return CarefulLog(s.M, s.E).Hi;
}

}  // namespace samplegen::portable
