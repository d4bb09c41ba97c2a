// The coordinates of a completed run as text: the listing lines, CoordText
// (the export format) and the small byte operations of the text export.
//
// Numbers are written with a point whatever the C library's locale: once the
// application runs under a Russian locale, printf and streams write commas.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace samplegen {

// Fixed notation, three decimals, a point; a minus sign whenever the sign bit
// is set. The magnitude is first rounded to a fine decimal step (1e-17 below
// 16, 1e-16 below 128, 1e-15 above, ties to even), then half away from zero at
// the third decimal.
std::string FormatCoord(double value);

// The header of CoordCsv, and one of its lines appended to `out`.
std::string CsvHeader(bool withRadii);
void AppendCsvLine(std::string& out, double x, double y, double r, bool withRadii);

// The circles (any range of things with X, Y and R: the window's list, the
// library's samples) as comma-separated lines under a header: "x,y" (or
// "x,y,r"), then X,Y(,R) for each circle in placement order, the listing's
// numbers with decimal points, LF line ends.
template <typename Circles>
std::string CoordCsv(const Circles& circles, bool withRadii) {
  std::string out = CsvHeader(withRadii);
  for (const auto& c : circles) AppendCsvLine(out, c.X, c.Y, c.R, withRadii);
  return out;
}

// Appends the line "X<TAB>Y<CR><LF>" to the text and returns its listing
// line "X Y".
std::string AppendCoordLine(std::string& coordText, double x, double y);
template <typename Circle>
std::string AppendCoordLine(std::string& coordText, const Circle& circle) {
  return AppendCoordLine(coordText, circle.X, circle.Y);
}

// Length of the text plus its terminating zero.
std::size_t TextLengthZ(const std::string& text);

// A new zero-terminated copy of the text's bytes.
std::unique_ptr<char[]> CopyToBuffer(const std::string& text);

// Every point turned into a comma, in place.
void PointsToCommas(std::string& text);

}  // namespace samplegen
