// What a sample is, its defaults, and the ranges of every setting with the
// words that name them: the one statement of each, for every front end that
// takes them from a user (the window, samplegen-batch, the C++ library and
// the Python module), so that each refuses the same values alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace samplegen {

// The settings a run starts from when nobody changes them: the window's
// fields at start-up, and the batch's, the library's and the module's
// defaults.
inline constexpr int DefaultSize = 10;
inline constexpr double DefaultMean = 2.0;
inline constexpr double DefaultVariance = 0.5;
inline constexpr int DefaultAccuracy = 3;

// How each circle finds its place: by the sweep of directions at the
// accuracy's step (the window's way), or by the continuous rule, at the
// free point nearest the origin (nearest_placer.h), where the accuracy does
// not apply.
enum class TPlacementMethod { Sweep, Continuous };

// The methods' names as users give them, in the enumeration's order.
inline constexpr const char* MethodNames[] = {"sweep", "continuous"};
inline constexpr const char* MethodWords = "sweep or continuous";

// One sample: `Size` circles with normal radii of the mean and variance, or
// the given radii in order; swept at the accuracy's step, or placed by the
// continuous rule.
struct TSampleSettings {
  int Size = DefaultSize;
  double Mean = DefaultMean;
  double Variance = DefaultVariance;
  std::vector<double> Radii;  // placed in order, when not empty
  int Accuracy = DefaultAccuracy;
  TPlacementMethod Method = TPlacementMethod::Sweep;

  // Circles a sample.
  std::size_t SampleSize() const {
    return Radii.empty() ? static_cast<std::size_t>(Size) : Radii.size();
  }
  // Draws of the stream a sample takes.
  std::uint64_t DrawsPerSample() const;
};

struct TWholeRange {
  long long Lo, Hi;
  const char* Words;  // "a whole number from Lo to Hi"
  bool Holds(long long v) const { return v >= Lo && v <= Hi; }
};

struct TRealRange {
  double Lo, Hi;
  const char* Words;
  // False for NaN as for any value outside.
  bool Holds(double v) const { return v >= Lo && v <= Hi; }
};

inline constexpr TWholeRange SizeRange{1, 1000000, "a whole number from 1 to 1000000"};
inline constexpr TRealRange MeanRange{0.01, 5.0, "a number from 0.01 to 5"};
inline constexpr TRealRange VarianceRange{0.0, 5.0, "a number from 0 to 5"};
inline constexpr TWholeRange AccuracyRange{0, 6, "a whole number from 0 to 6"};
inline constexpr TWholeRange SeedRange{0, 4294967295LL, "a whole number from 0 to 4294967295"};
inline constexpr TWholeRange SamplesRange{1, 1000000, "a whole number from 1 to 1000000"};
// Samples passed over, at once or by jumps. A jump costs the same for any
// count, so the bound is only that of a count a study can mean: 10^15
// samples times the 3 * 10^6 draws of the largest fits the stream's
// 128-bit draw counts with room to spare.
inline constexpr TWholeRange SkipRange{0, 1000000000000000LL,
                                       "a whole number from 0 to 1000000000000000"};
inline constexpr TWholeRange JobsRange{1, 256, "a whole number from 1 to 256"};
// A given radius. The bound keeps a cluster, and the table of trial
// distances that reaches across it, within a few tens of megabytes at the
// finest accuracy for the largest list; it is five times the largest radius
// the tool itself draws.
inline constexpr TRealRange RadiusRange{-100.0, 100.0, "a number from -100 to 100"};
// A given list has between 1 and SizeRange.Hi radii.

// Threads a run takes when it is not told: one per hardware thread, within
// JobsRange.
int HardwareJobs();

// "NAME takes WORDS, not 'SHOWN'", the one form of every range message.
std::string RangeMessage(std::string_view name, const char* words, std::string_view shown);

// A setting out of its range; the text is RangeMessage's.
struct EBadSetting {
  std::string Message;
};

// Throws EBadSetting when the value lies outside the range; `name` is the
// setting's name as the caller's user knows it (--size, size, Size).
void CheckSetting(std::string_view name, long long value, const TWholeRange& range);
void CheckSetting(std::string_view name, double value, const TRealRange& range);

// A radius list that cannot be placed; the text says where, without the
// name of the file.
struct EBadRadii {
  std::string Message;
};

// Reads a radius list: one radius a line, with a decimal point, spaces and
// tabs around it allowed, and a CR before the newline; blank lines and a
// final newline are fine. Throws EBadRadii naming the first line that is not
// a radius within RadiusRange, the line past the largest list, or the end of
// a text that holds none.
std::vector<double> ParseRadii(std::string_view text);

// Checks a list given as numbers: throws EBadRadii naming the first item
// (from 1) that is not within RadiusRange, or a list empty or too long.
void CheckRadii(const std::vector<double>& radii);

}  // namespace samplegen
