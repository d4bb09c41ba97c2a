// cos, sin and log that give the same double on every machine.
//
// The C library's versions round about one call in a thousand the other
// way, and differently on each machine (even on two amd64 machines, one with
// FMA and one without); a sample drawn and placed with them is then not the
// same sample everywhere. These are built from IEEE additions,
// multiplications and divisions only, in a fixed order (the engine is
// compiled without contraction and, on i386, with SSE2 arithmetic), so they
// round the same way everywhere. They are also correctly rounded (to
// nearest, ties to even) wherever a careful evaluation can decide it: a fast
// evaluation is kept when its error bound cannot cross a rounding boundary,
// else an evaluation about 2^-100 exact decides. Only a value within that of
// a midpoint between two doubles could be rounded the other way, and even
// then every machine rounds it alike.
#pragma once

namespace samplegen::portable {

struct TSinCos {
  double Sin = 0.0;
  double Cos = 0.0;
};

// The largest |x| the trigonometric functions take: the reduction by pi/2
// below multiplies pi/2's first parts by the quadrant number exactly only up
// to it. Beyond it they give NaN; the engine's angles stay below 8.
inline constexpr double MaxTrigArgument = 1048576.0;  // 2^20

TSinCos SinCos(double x);
double Sin(double x);
double Cos(double x);

// log x for x > 0, subnormal numbers included; -inf at 0, NaN below 0 and
// for NaN, +inf at +inf.
double Log(double x);

// The two evaluations apart, for tests that hold each to the true values:
// unrounded, as the sum Hi + Lo, and the careful ones also rounded.
struct TDoubleDouble {
  double Hi = 0.0;
  double Lo = 0.0;
};
struct TSinCosDouble {
  TDoubleDouble Sin, Cos;
};

// Within ErrorBound of the true values (relative), for finite x in the
// domain other than 0. The roundings these leave in their low parts add up
// to below 2^-66 of the result (sin and log at their smallest results, 2^-7
// away from a table point); the bound keeps a factor 16 over that.
namespace fast {
inline constexpr double ErrorBound = 0x1p-62;
TSinCosDouble SinCos(double x);
TDoubleDouble Log(double x);
}  // namespace fast

// Within about 2^-100 of the true values.
namespace careful {
TSinCosDouble SinCosUnrounded(double x);
TDoubleDouble LogUnrounded(double x);
TSinCos SinCos(double x);
double Log(double x);
}  // namespace careful

}  // namespace samplegen::portable
