// A console reporter that also keeps each benchmark's median real time, in
// seconds, by name, and hands them to a summary once every run is printed.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace samplegen::bench {

using TMedians = std::map<std::string, double>;

class TMedianReporter : public benchmark::ConsoleReporter {
 public:
  explicit TMedianReporter(std::function<void(const TMedians&)> summary)
      : Summary_(std::move(summary)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // A benchmark run once has no median: its one time stands for it.
      const bool once = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
      if (once || (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")) {
        Medians_[r.run_name.function_name] = r.GetAdjustedRealTime() * Unit(r.time_unit);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    Summary_(Medians_);
  }

 private:
  static double Unit(benchmark::TimeUnit u) {
    switch (u) {
      case benchmark::kNanosecond: return 1e-9;
      case benchmark::kMicrosecond: return 1e-6;
      case benchmark::kMillisecond: return 1e-3;
      default: return 1.0;
    }
  }
  std::function<void(const TMedians&)> Summary_;
  TMedians Medians_;
};

}  // namespace samplegen::bench
