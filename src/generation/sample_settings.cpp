/*
 * Holds settings and radius lists to their ranges and words the refusals. A single value goes
 * through CheckSetting, a list through ParseRadii as text or CheckRadii as numbers; each throws at
 * the first fault, with the range's own words in the message.
 */
#include "generation/sample_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <thread>

#include "generation/escaped_argument.h"
#include "generation/sampler.h"

namespace samplegen {

namespace {

// A line shown in a message is cut here: enough to recognise it.
constexpr std::size_t ShownLine = 40;

// The cut comes before the escaping, so the limit counts characters of the line itself.
std::string Shown(std::string_view line) {
  if (line.size() <= ShownLine) return EscapedArgument(std::string(line));
  return EscapedArgument(std::string(line.substr(0, ShownLine))) + "...";
}

std::string_view Trimmed(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = line.find_last_not_of(" \t");
  return line.substr(first, last - first + 1);
}

std::string TooMany() { return "more than " + std::to_string(SizeRange.Hi) + " radii"; }

}  // namespace

std::uint64_t TSampleSettings::DrawsPerSample() const {
  // Qualified because the member's name hides the free function's.
  return samplegen::DrawsPerSample(Size, Radii.size());
}

int HardwareJobs() {
  const unsigned n = std::thread::hardware_concurrency();
  // The standard lets hardware_concurrency return 0 when the number is unknown.
  return n == 0 ? 1 : static_cast<int>(std::min<long long>(n, JobsRange.Hi));
}

std::string RangeMessage(std::string_view name, const char* words, std::string_view shown) {
  return std::string(name) + " takes " + words + ", not '" + std::string(shown) + "'";
}

void CheckSetting(std::string_view name, long long value, const TWholeRange& range) {
  if (!range.Holds(value))
    throw EBadSetting{RangeMessage(name, range.Words, std::to_string(value))};
}

void CheckSetting(std::string_view name, double value, const TRealRange& range) {
  if (range.Holds(value)) return;
  char shown[64];
  // Gives the shortest digits that read back as the same double, without a terminating null, so
  // the length comes from res.ptr.
  const auto res = std::to_chars(shown, shown + sizeof shown, value);
  throw EBadSetting{RangeMessage(
      name, range.Words, std::string_view(shown, static_cast<std::size_t>(res.ptr - shown)))};
}

std::vector<double> ParseRadii(std::string_view text) {
  std::vector<double> radii;
  std::size_t lineNumber = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    // Blank lines count too, so the number matches the user's file.
    ++lineNumber;
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // Must come before the trimming, which strips only spaces and tabs.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view word = Trimmed(line);
    if (word.empty()) continue;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    // Tested before parsing and after the blank check: a full list may be followed by blank lines,
    // but not by any other text.
    if (radii.size() == static_cast<std::size_t>(SizeRange.Hi)) {
      throw EBadRadii{where + TooMany()};
    }
    double value = 0.0;
    const char* first = word.data();
    const char* last = first + word.size();
    // from_chars takes no sign of '+'; a leading one is read as written.
    if (*first == '+' && word.size() > 1 && first[1] != '-') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // Trailing text as in "1.5x" leaves ptr short of last; "nan" and "inf" parse, but Holds
    // refuses them.
    if (ec != std::errc() || ptr != last || !RadiusRange.Holds(value)) {
      throw EBadRadii{where + "'" + Shown(word) + "' is not " + RadiusRange.Words};
    }
    radii.push_back(value);
  }
  if (radii.empty()) {
    throw EBadRadii{"line " + std::to_string(lineNumber + 1) +
                    ": the end, and no radius before it"};
  }
  return radii;
}

void CheckRadii(const std::vector<double>& radii) {
  if (radii.empty()) throw EBadRadii{"no radius given"};
  // Length is checked before the items, so an overlong list is refused for that even if it also
  // holds a bad radius.
  if (radii.size() > static_cast<std::size_t>(SizeRange.Hi)) throw EBadRadii{TooMany()};
  for (std::size_t i = 0; i < radii.size(); ++i) {
    if (!RadiusRange.Holds(radii[i])) {
      char shown[64];
      const auto res = std::to_chars(shown, shown + sizeof shown, radii[i]);
      throw EBadRadii{"item " + std::to_string(i + 1) + ", " + std::string(shown, res.ptr) +
                      ", is not " + RadiusRange.Words};
    }
  }
}

}  // namespace samplegen
