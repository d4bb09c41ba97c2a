// The ranges of samplegen's settings and the words that name them, for a
// front end that reads settings from its users (samplegen-batch, the Python
// module) and wants to refuse the same values with the same words. Every
// function here may be called from any thread at once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "samplegen/export.h"

namespace samplegen {
inline namespace v3 {

// Radius is one radius of a given list; a list holds 1 to Size's upper
// bound of them.
enum class TSetting { Size, Mean, Variance, Accuracy, Seed, Samples, Skip, Jobs, Radius };

// The words of a setting's range: "a whole number from 1 to 1000000".
[[nodiscard]] SAMPLEGEN_EXPORT const char* RangeWords(TSetting setting);

// A setting's range: from Lo to Hi, both allowed, whole numbers only when
// Whole (every bound is a double exactly).
struct TSettingBounds {
  double Lo;
  double Hi;
  bool Whole;
};
[[nodiscard]] SAMPLEGEN_EXPORT TSettingBounds Bounds(TSetting setting);

// Throw std::invalid_argument("NAME takes WORDS, not 'VALUE'") for a value
// outside the setting's range, NaN included; `name` is the setting's name
// as the caller's user knows it (--size, size).
SAMPLEGEN_EXPORT void CheckWhole(TSetting setting, long long value, const std::string& name);
SAMPLEGEN_EXPORT void CheckNumber(TSetting setting, double value, const std::string& name);

// A setting read from text: a whole number, or a decimal one for the mean
// and the variance, in its range. Anything else throws as above, with the
// text shown as PrintableWord shows it.
[[nodiscard]] SAMPLEGEN_EXPORT long long ReadWhole(TSetting setting, const char* text,
                                                   const std::string& name);
[[nodiscard]] SAMPLEGEN_EXPORT double ReadNumber(TSetting setting, const char* text,
                                                 const std::string& name);

// A radius list from text: one radius a line (-100..100, decimal point),
// blank lines, spaces, a CR and a missing final newline allowed. Throws
// std::invalid_argument naming the first bad line ("line 2: 'abc' is not a
// number from -100 to 100"), a line past the largest list, or the end of a
// text that holds none.
[[nodiscard]] SAMPLEGEN_EXPORT std::vector<double> ReadRadii(std::string_view text);

// Throws std::invalid_argument("NAME: item 3, 100.5, is not a number from
// -100 to 100") for a list of radii that cannot be placed: empty, longer
// than 1000000, or with an item outside -100..100 (items count from 1).
SAMPLEGEN_EXPORT void CheckRadii(const std::vector<double>& radii, const std::string& name);

// A method by its name, "sweep" or "continuous"; anything else throws
// std::invalid_argument("NAME takes sweep or continuous, not 'WORD'").
// Declared with TMethod in samplegen.h.
enum class TMethod;
[[nodiscard]] SAMPLEGEN_EXPORT TMethod ReadMethod(const char* text, const std::string& name);
// The name of a method.
[[nodiscard]] SAMPLEGEN_EXPORT const char* MethodName(TMethod method);

// A word as one printable line: control bytes and backslashes as C escapes,
// so that nothing a user typed can break a message over lines.
[[nodiscard]] SAMPLEGEN_EXPORT std::string PrintableWord(const std::string& word);

// The threads a call takes when it is not told: one per hardware thread,
// within 1..256.
[[nodiscard]] SAMPLEGEN_EXPORT int DefaultJobs();

}  // namespace v3
}  // namespace samplegen
