/*
 * Turns coordinates into text with three decimals and builds the tab-separated and CSV lines from
 * it. FormatCoord rounds twice, first to a fine decimal step and then half up on the digits, and
 * both line formats go through it.
 */
#include "output/coord_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace samplegen {

std::string FormatCoord(double value) {
  // The sign is taken from the sign bit, so -0.0 and -0.0001 both give "-0.000".
  std::string out = std::signbit(value) ? "-" : "";
  const double a = std::fabs(value);
  // The fine step is 10^(e-17), 10^e being the power that scales a into [1, 16).
  const int fineDecimals = a < 16.0 ? 17 : a < 128.0 ? 16 : 15;
  char buf[400];
  // to_chars rounds the exact binary value correctly, ties to even.
  const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, fineDecimals);
  std::string digits(buf, res.ptr);
  const std::size_t point = digits.find('.');
  // The digit at point + 4 is the fourth decimal, which alone decides the rounding.
  const bool roundUp = digits[point + 4] >= '5';
  digits.resize(point + 4);
  if (roundUp) {
    // Carry through the third decimal into the integer digits as far as needed.
    std::size_t i = digits.size();
    // 9.9996 is cut to "9.999"; every 9 turns to 0, the point is stepped over, and the 1 put in
    // front gives "10.000".
    for (;;) {
      if (i == 0) {
        digits.insert(digits.begin(), '1');
        break;
      }
      --i;
      if (digits[i] == '.') continue;
      if (digits[i] != '9') {
        ++digits[i];
        break;
      }
      digits[i] = '0';
    }
  }
  return out + digits;
}

std::string AppendCoordLine(std::string& coordText, double x0, double y0) {
  const std::string x = FormatCoord(x0);
  const std::string y = FormatCoord(y0);
  coordText += x;
  coordText += '\t';
  coordText += y;
  coordText += "\r\n";
  // The returned text separates the same two numbers by a space and has no line end.
  return x + ' ' + y;
}

std::size_t TextLengthZ(const std::string& text) { return text.size() + 1; }

std::unique_ptr<char[]> CopyToBuffer(const std::string& text) {
  const std::size_t n = TextLengthZ(text);
  auto buffer = std::make_unique<char[]>(n);
  std::memcpy(buffer.get(), text.c_str(), n);
  return buffer;
}

void PointsToCommas(std::string& text) {
  for (std::size_t i = 0; i + 1 < TextLengthZ(text); ++i) {
    if (text[i] == '.') text[i] = ',';
  }
}

std::string CsvHeader(bool withRadii) { return withRadii ? "x,y,r\n" : "x,y\n"; }

void AppendCsvLine(std::string& out, double x, double y, double r, bool withRadii) {
  out += FormatCoord(x);
  out += ',';
  out += FormatCoord(y);
  if (withRadii) {
    out += ',';
    out += FormatCoord(r);
  }
  out += '\n';
}

}  // namespace samplegen
