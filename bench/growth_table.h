// What the growth benchmarks share: the process's peak resident memory, and
// the table of one engine's medians by sample size with the exponent of
// each step and the peak memory after each size.
#pragma once

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "median_reporter.h"

namespace samplegen::bench {

// The process's peak resident set so far, in megabytes.
inline double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The name a growth benchmark registers for an engine at size n.
inline std::string SizeName(const char* engine, int n) {
  return std::string(engine) + "/N" + std::to_string(n);
}

// Prints the rows of `engine` at `sizes` that ran, under `column`.
inline void PrintGrowth(const TMedians& medians, const char* engine, const std::vector<int>& sizes,
                        const std::map<int, double>& peaks, const char* column) {
  std::printf("\n%8s %12s %10s %9s\n", "N", column, "exponent", "peak MB");
  double lastN = 0, lastTime = 0;
  for (const int n : sizes) {
    const auto f = medians.find(SizeName(engine, n));
    if (f == medians.end()) continue;
    char exponent[16] = "-";
    if (lastTime > 0) {
      std::snprintf(exponent, sizeof exponent, "%.2f",
                    std::log(f->second / lastTime) / std::log(n / lastN));
    }
    const auto peak = peaks.find(n);
    std::printf("%8d %10.3f s %10s %9.0f\n", n, f->second, exponent,
                peak == peaks.end() ? 0.0 : peak->second);
    lastN = n;
    lastTime = f->second;
  }
}

}  // namespace samplegen::bench
