// samplegen-batch: the window's sample generator for scripts. It draws
// reproducible samples from a seed and writes their centres to standard
// output; it reads no files and writes nothing else.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

#include "generation/fast_placer.h"
#include "generation/sampler.h"
#include "output/coord_text.h"

namespace {

constexpr const char* Usage =
    "Usage: samplegen-batch [options]\n"
    "Draws random samples of circle centres: N non-overlapping circles with normally\n"
    "distributed radii, packed greedily around the origin. Each sample is printed as\n"
    "one line per circle, X<TAB>Y, in placement order; samples are separated by an\n"
    "empty line.\n"
    "\n"
    "  -n, --size N        sample size, 1..80 (default 10)\n"
    "  -m, --mean M        mean radius, 0.01..5 (default 2)\n"
    "  -v, --variance V    variance of the radius, 0..5 (default 0.5)\n"
    "  -a, --accuracy P    accuracy, whole number 0 (poor) ..6 (good) (default 3)\n"
    "  -s, --seed S        seed, 0..4294967295 (default: milliseconds since midnight\n"
    "                      UTC, printed on standard error as 'seed S')\n"
    "  -k, --samples K     number of samples, 1..1000000 (default 1)\n"
    "  -t, --trace         print start angle, radius, X and Y of each circle as\n"
    "                      hexadecimal floats instead\n"
    "  -h, --help          show this help\n"
    "      --version       show the version\n";

struct TOptions {
  int Size = 10;
  double Mean = 2.0;
  double Variance = 0.5;
  int Accuracy = 3;
  bool HaveSeed = false;
  std::uint32_t Seed = 0;
  long Samples = 1;
  bool Trace = false;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "samplegen-batch: %s (see --help)\n", message.c_str());
  std::exit(2);
}

template <typename T>
T ParseNumber(std::string_view option, const char* text, T lo, T hi, const char* range) {
  T value{};
  const char* end = text + std::strlen(text);
  const auto [ptr, ec] = std::from_chars(text, end, value);
  if (ec != std::errc() || ptr != end || *text == '\0' || !(value >= lo && value <= hi)) {
    Fail(std::string(option) + " takes " + range + ", not '" + text + "'");
  }
  return value;
}

TOptions Parse(int argc, char** argv) {
  TOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) Fail(std::string(arg) + " needs a value");
      return argv[++i];
    };
    if (arg == "-h" || arg == "--help") {
      std::fputs(Usage, stdout);
      std::exit(0);
    } else if (arg == "--version") {
      std::puts("samplegen-batch 1.0.0");
      std::exit(0);
    } else if (arg == "-n" || arg == "--size") {
      o.Size = ParseNumber<int>("--size", value(), 1, 80, "a whole number from 1 to 80");
    } else if (arg == "-m" || arg == "--mean") {
      o.Mean = ParseNumber<double>("--mean", value(), 0.01, 5.0, "a number from 0.01 to 5");
    } else if (arg == "-v" || arg == "--variance") {
      o.Variance = ParseNumber<double>("--variance", value(), 0.0, 5.0, "a number from 0 to 5");
    } else if (arg == "-a" || arg == "--accuracy") {
      o.Accuracy = ParseNumber<int>("--accuracy", value(), 0, 6, "a whole number from 0 to 6");
    } else if (arg == "-s" || arg == "--seed") {
      o.Seed = ParseNumber<std::uint32_t>("--seed", value(), 0u, 4294967295u,
                                          "a whole number from 0 to 4294967295");
      o.HaveSeed = true;
    } else if (arg == "-k" || arg == "--samples") {
      o.Samples = ParseNumber<long>("--samples", value(), 1L, 1000000L,
                                    "a whole number from 1 to 1000000");
    } else if (arg == "-t" || arg == "--trace") {
      o.Trace = true;
    } else {
      Fail("unknown option '" + std::string(arg) + "'");
    }
  }
  return o;
}

// C's %a form, written without the C library so no locale can touch it.
std::string HexFloat(double v) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::hex);
  return std::string(std::signbit(v) ? "-0x" : "0x") + std::string(buf, res.ptr);
}

}  // namespace

int main(int argc, char** argv) {
  const TOptions o = Parse(argc, argv);
  const std::uint32_t seed = o.HaveSeed ? o.Seed : samplegen::ClockSeed();
  if (!o.HaveSeed) std::fprintf(stderr, "seed %u\n", seed);

  samplegen::TRandomStream random(seed);
  samplegen::TFastPlacer placer;
  samplegen::TSampler sampler(placer, random);
  sampler.Step = samplegen::StepFromSlider(o.Accuracy, 6);

  std::string out;
  samplegen::TSampleHooks hooks;
  if (o.Trace) {
    hooks.Placed = [&](const samplegen::TPlacement& p) {
      const samplegen::TCircle* c = sampler.CircleList.Head();
      while (c->Next != nullptr) c = c->Next;
      out += HexFloat(p.StartAngle) + ' ' + HexFloat(p.Radius) + ' ' + HexFloat(c->X) + ' ' +
             HexFloat(c->Y) + '\n';
    };
  }
  for (long k = 0; k < o.Samples; ++k) {
    if (k > 0) out += '\n';
    sampler.CircleList.ClearCircles();
    sampler.PlaceSample(o.Size, o.Mean, o.Variance, hooks);
    if (!o.Trace) {
      for (const samplegen::TCircle* c = sampler.CircleList.Head(); c != nullptr; c = c->Next) {
        out += samplegen::FormatCoord(c->X) + '\t' + samplegen::FormatCoord(c->Y) + '\n';
      }
    }
    if (out.size() > (1u << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
