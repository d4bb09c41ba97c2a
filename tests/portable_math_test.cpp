// cos, sin and log held to the true values rounded to nearest, worked out in
// binary128 where the compiler has it (x86-64), on fixed draws of the inputs
// the engine takes and of wider ones. Both the functions and their careful
// evaluations alone are held to them, so that a fault in either path shows.
#include "generation/portable_math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#if defined(__x86_64__) && __has_include(<quadmath.h>)
#include <quadmath.h>
// Gates every test that needs a binary128 reference; without it only SpecialValues is compiled,
// whose expected values are written out as literals.
#define SAMPLEGEN_HAVE_QUAD 1
#endif

namespace {

using samplegen::portable::TSinCos;
namespace portable = samplegen::portable;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Plain == would fail NaN against NaN and would let -0.0 pass for 0.0, so both cases are settled
// apart.
bool Same(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

TEST(PortableMath, SpecialValues) {
  struct Row {
    const char* Name;
    double X, Sin, Cos;
  };
  const Row trig[] = {
      {"zero", 0.0, 0.0, 1.0},
      {"negative zero keeps its sign", -0.0, -0.0, 1.0},
      {"subnormal", 0x1p-1070, 0x1p-1070, 1.0},
      {"beyond the domain", std::nextafter(portable::MaxTrigArgument, Inf), NaN, NaN},
      {"infinity", Inf, NaN, NaN},
      {"NaN", NaN, NaN, NaN},
  };
  for (const Row& row : trig) {
    SCOPED_TRACE(row.Name);
    const TSinCos v = portable::SinCos(row.X);
    EXPECT_TRUE(Same(v.Sin, row.Sin)) << v.Sin;
    EXPECT_TRUE(Same(v.Cos, row.Cos)) << v.Cos;
    EXPECT_TRUE(Same(portable::Sin(row.X), row.Sin));
    EXPECT_TRUE(Same(portable::Cos(row.X), row.Cos));
  }
  // The table's row takes the first double past MaxTrigArgument and expects NaN; this holds the
  // bound itself to be inside the domain, so the limit is inclusive.
  EXPECT_FALSE(std::isnan(portable::Sin(portable::MaxTrigArgument)));
  struct LogRow {
    const char* Name;
    double X, Log;
  };
  const LogRow logs[] = {
      {"one", 1.0, 0.0},         {"two", 2.0, 0x1.62e42fefa39efp-1},
      {"zero", 0.0, -Inf},       {"negative zero", -0.0, -Inf},
      {"negative", -1.0, NaN},   {"infinity", Inf, Inf},
      {"NaN", NaN, NaN},         {"least subnormal", 0x1p-1074, -0x1.74385446d71c3p+9},
  };
  for (const LogRow& row : logs) {
    SCOPED_TRACE(row.Name);
    EXPECT_TRUE(Same(portable::Log(row.X), row.Log)) << portable::Log(row.X);
    // The careful evaluation is called directly here, so it must handle zero, negatives, infinity
    // and NaN by itself.
    EXPECT_TRUE(Same(portable::careful::Log(row.X), row.Log));
  }
}

#ifdef SAMPLEGEN_HAVE_QUAD

// The result is rounded twice, to 113 bits and then to 53. The second rounding can pick the wrong
// neighbour only when the true value lies extremely close to the midpoint of two doubles.
double TrueSin(double x) { return static_cast<double>(sinq(static_cast<__float128>(x))); }
double TrueCos(double x) { return static_cast<double>(cosq(static_cast<__float128>(x))); }
double TrueLog(double x) { return static_cast<double>(logq(static_cast<__float128>(x))); }

// Named sets of inputs, each drawn from its own fixed seed.
struct TInputs {
  const char* Name;
  // Takes the engine by reference, so that successive draws advance it.
  std::function<double(std::mt19937_64&)> Draw;
};

// The standard fixes the engine's sequence but not how the distribution maps it to doubles, so a
// seed may give other inputs under another standard library.
double Uniform(std::mt19937_64& g, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(g);
}

// 2^e for e uniform in [lo, hi), times a uniform mantissa.
double LogUniform(std::mt19937_64& g, double lo, double hi) {
  // The exponent is drawn as a real number, so one draw sets both the power of two and the
  // mantissa: -3.5 gives 2^-4 * 1.414...
  return std::exp2(Uniform(g, lo, hi));
}

// A set's place in this list decides its seed, since the tests count seeds up as they go:
// inserting one in the middle changes the draws of all sets after it.
const std::vector<TInputs>& TrigInputs() {
  static const std::vector<TInputs> inputs = {
      {"sweep angles", [](auto& g) { return Uniform(g, -0.01, 6.8); }},
      {"steps", [](auto& g) { return Uniform(g, 0.01, 0.5); }},
      {"Box-Muller angles",
       [](auto& g) { return 0x1.921fb54442d18p+2 * (static_cast<double>(g() >> 32) * 0x1p-32); }},
      {"near multiples of pi/4",
       [](auto& g) {
         // k runs from 0 to 11. The remainder is made signed before 1000 is subtracted, since
         // unsigned it would wrap. nextafter keeps the input off zero: k = 0 with offset 0 gives
         // the least subnormal, so the relative error of the sine stays defined.
         const double k = static_cast<double>(g() % 12);
         return std::nextafter(k * 0x1.921fb54442d18p-1, Inf) +
                static_cast<double>(static_cast<std::int64_t>(g() % 2001) - 1000) * 0x1p-52;
       }},
      {"table cell edges",
       [](auto& g) {
         // Points halfway between multiples of 1/128, from -101.5/128 to 100.5/128, moved by up to
         // 100 * 2^-53 to land on both sides of each edge.
         return (static_cast<double>(g() % 203) - 101.5) / 128 +
                static_cast<double>(static_cast<std::int64_t>(g() % 201) - 100) * 0x1p-53;
       }},
      {"wide", [](auto& g) { return Uniform(g, -1e5, 1e5); }},
      {"tiny", [](auto& g) { return (g() % 2 ? 1 : -1) * LogUniform(g, -1060, -3); }},
  };
  return inputs;
}

const std::vector<TInputs>& LogInputs() {
  static const std::vector<TInputs> inputs = {
      {"Box-Muller draws", [](auto& g) { return 1.0 - static_cast<double>(g() >> 32) * 0x1p-32; }},
      {"near one",
       [](auto& g) {
         // Offsets reach 100000 * 2^-52 either way. Doubles below 1 lie 2^-53 apart, so on that
         // side every second one can be drawn.
         return 1.0 + static_cast<double>(static_cast<std::int64_t>(g() % 200001) - 100000) *
                          0x1p-52;
       }},
      {"just below one", [](auto& g) { return 1.0 - LogUniform(g, -53, -6); }},
      {"just above one", [](auto& g) { return 1.0 + LogUniform(g, -52, -6); }},
      {"wide", [](auto& g) { return LogUniform(g, -1022, 1023); }},
      {"subnormal", [](auto& g) { return LogUniform(g, -1074, -1022); }},
  };
  return inputs;
}

constexpr int DrawsPerSet = 200000;

// |Hi + Lo - t| / |t|, in binary128.
double RelativeError(portable::TDoubleDouble v, __float128 t) {
  // Hi is widened before Lo is added; a sum in double would round Lo away. The true value t must
  // not be zero.
  const __float128 d = (static_cast<__float128>(v.Hi) + v.Lo - t) / t;
  return static_cast<double>(d < 0 ? -d : d);
}

// The fast evaluations keep to the bound with the margin their argument
// claims (a factor 16), the careful ones to 2^-100: an error too small to
// turn a rounding on these draws still shows here.
constexpr double FastClaim = portable::fast::ErrorBound / 16;
// Binary128 carries 113 bits, which leaves about 13 between this bound and the reference's own
// rounding.
constexpr double CarefulClaim = 0x1p-100;

TEST(PortableMath, EvaluationsKeepTheirErrorBounds) {
  // Runs on through both loops: 1000 to 1006 for the trigonometric sets, 1007 to 1012 for the
  // logarithm's.
  std::uint64_t seed = 1000;
  for (const TInputs& set : TrigInputs()) {
    std::mt19937_64 g(seed++);
    double fast = 0.0, careful = 0.0;
    for (int n = 0; n < DrawsPerSet / 4; ++n) {
      const double x = set.Draw(g);
      const __float128 s = sinq(x), c = cosq(x);
      const portable::TSinCosDouble f = portable::fast::SinCos(x);
      const portable::TSinCosDouble k = portable::careful::SinCosUnrounded(x);
      fast = std::max({fast, RelativeError(f.Sin, s), RelativeError(f.Cos, c)});
      careful = std::max({careful, RelativeError(k.Sin, s), RelativeError(k.Cos, c)});
    }
    EXPECT_LE(fast, FastClaim) << set.Name;
    EXPECT_LE(careful, CarefulClaim) << set.Name;
    std::printf("%-24s sin/cos: fast 2^%.1f, careful 2^%.1f\n", set.Name, std::log2(fast),
                std::log2(careful));
  }
  for (const TInputs& set : LogInputs()) {
    std::mt19937_64 g(seed++);
    double fast = 0.0, careful = 0.0;
    for (int n = 0; n < DrawsPerSet / 4; ++n) {
      const double x = set.Draw(g);
      const __float128 l = logq(x);
      // An input of exactly 1 has logarithm 0 and no relative error. "Near one" gives it at offset
      // 0, the Box-Muller draws when the upper 32 bits are all zero.
      if (l == 0) continue;
      fast = std::max(fast, RelativeError(portable::fast::Log(x), l));
      careful = std::max(careful, RelativeError(portable::careful::LogUnrounded(x), l));
    }
    EXPECT_LE(fast, FastClaim) << set.Name;
    EXPECT_LE(careful, CarefulClaim) << set.Name;
    std::printf("%-24s log: fast 2^%.1f, careful 2^%.1f\n", set.Name, std::log2(fast),
                std::log2(careful));
  }
}

TEST(PortableMath, SinAndCosAreTheTrueValuesRounded) {
  std::uint64_t seed = 1;
  for (const TInputs& set : TrigInputs()) {
    std::mt19937_64 g(seed++);
    int wrong = 0, carefulWrong = 0;
    double firstWrong = 0.0;
    for (int n = 0; n < DrawsPerSet; ++n) {
      const double x = set.Draw(g);
      const double s = TrueSin(x), c = TrueCos(x);
      const TSinCos v = portable::SinCos(x);
      const TSinCos w = portable::careful::SinCos(x);
      // A NaN result counts as wrong too, because NaN compares unequal to everything. Sin and Cos
      // are checked beside SinCos, so that the separate entry points must agree with it.
      if (v.Sin != s || v.Cos != c || portable::Sin(x) != s || portable::Cos(x) != c) {
        // Only the first failing input is kept; it is printed in hexadecimal, which shows the
        // double exactly.
        if (wrong++ == 0) firstWrong = x;
      }
      if (w.Sin != s || w.Cos != c) ++carefulWrong;
    }
    EXPECT_EQ(wrong, 0) << set.Name << ", first at " << std::hexfloat << firstWrong;
    EXPECT_EQ(carefulWrong, 0) << set.Name;
  }
}

TEST(PortableMath, LogIsTheTrueValueRounded) {
  std::uint64_t seed = 100;
  for (const TInputs& set : LogInputs()) {
    std::mt19937_64 g(seed++);
    int wrong = 0, carefulWrong = 0;
    double firstWrong = 0.0;
    for (int n = 0; n < DrawsPerSet; ++n) {
      const double x = set.Draw(g);
      // An input of 1 needs no skipping here, as the values are compared directly and not divided
      // by the true one.
      const double l = TrueLog(x);
      if (portable::Log(x) != l) {
        if (wrong++ == 0) firstWrong = x;
      }
      if (portable::careful::Log(x) != l) ++carefulWrong;
    }
    EXPECT_EQ(wrong, 0) << set.Name << ", first at " << std::hexfloat << firstWrong;
    EXPECT_EQ(carefulWrong, 0) << set.Name;
  }
}

#endif

}  // namespace
