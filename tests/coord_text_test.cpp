/*
 * Checks the path from circle coordinates to the bytes of a text buffer. FormatCoord writes one
 * number with three decimals, and AppendCoordLine adds a tab-separated line to the text while
 * returning the same pair separated by a space. PointsToCommas then changes the whole text in
 * place, and CopyToBuffer copies it out with a closing zero that TextLengthZ counts. The comma
 * step comes before the copy, so the buffer holds decimal commas while the returned lines keep
 * their points.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "support/row_name.h"

#include <clocale>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "generation/circle_list.h"
#include "output/coord_text.h"

namespace {

struct TFormatCase {
  const char* Name;
  double Value;
  const char* Expected;
  friend void PrintTo(const TFormatCase& c, std::ostream* os) { *os << c.Name; }
};

class FormatCoordTest : public testing::TestWithParam<TFormatCase> {};

TEST_P(FormatCoordTest, WritesFixedThreeDecimalsWithAPoint) {
  EXPECT_EQ(samplegen::FormatCoord(GetParam().Value), GetParam().Expected);
}

// A true tie goes away from zero: 0.0625 is exact in binary and gives 0.063, and its negative
// mirrors it. Near ties depend on magnitude, so 0.0075 goes up to 0.008 while 9.9995 stays at
// 9.999. The sign survives even when every digit is zero.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatCoordTest,
    testing::Values(TFormatCase{"PositiveZero", 0.0, "0.000"},
                    TFormatCase{"NegativeZero", -0.0, "-0.000"},
                    TFormatCase{"SmallNegativeKeepsSign", -0.0004, "-0.000"},
                    TFormatCase{"ExactHalfAwayFromZero", 0.0625, "0.063"},
                    TFormatCase{"NegativeExactHalf", -0.0625, "-0.063"},
                    TFormatCase{"JustBelowHalfWithinFineStep", 0.0075, "0.008"},
                    TFormatCase{"JustBelowHalfBeyondFineStep", 9.9995, "9.999"},
                    TFormatCase{"CarryIntoNewDigit", 9.9996, "10.000"},
                    TFormatCase{"FineStepFrom16", 16.0305, "16.031"},
                    TFormatCase{"Plain", 1.2345678, "1.235"},
                    // The double is just below 2.3455: 15 decimals would
                    // round it up to a half, and then away from zero.
                    TFormatCase{"BelowHalfOnlyAtTheFineStep", 2.3455, "2.345"},
                    TFormatCase{"Largest", -400.0, "-400.000"},
                    TFormatCase{"CarryThroughAllDigits", 99.9999, "100.000"},
                    TFormatCase{"From128ExactHalf", 128.0625, "128.063"},
                    TFormatCase{"Below128", 127.9994, "127.999"}),
    samplegen::testing_support::RowName());

TEST(FormatCoord, IgnoresTheCLibraryLocale) {
  // Copied into a string because a later setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  const char* comma = nullptr;
  for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      comma = name;
      break;
    }
  }
  // A failed setlocale leaves the locale unchanged, so skipping here has nothing to restore.
  if (comma == nullptr) {
    GTEST_SKIP()
        << "no decimal-comma C locale is installed (tools/bootstrap generates ru_RU.UTF-8)";
  }
  ASSERT_STREQ(std::localeconv()->decimal_point, ",") << comma;
  EXPECT_EQ(samplegen::FormatCoord(2.5), "2.500");
  // The C locale is shared by the whole process, so later tests would otherwise run with a decimal
  // comma.
  std::setlocale(LC_NUMERIC, before.c_str());
}

// Sets the position alone, since a coordinate line shows nothing else of a circle.
samplegen::TCircle Circle(double x, double y) {
  samplegen::TCircle c;
  c.X = x;
  c.Y = y;
  return c;
}

// Takes an explicit length so that the closing zero is compared too; p must have n readable bytes.
std::vector<unsigned char> Bytes(const char* p, std::size_t n) {
  return {reinterpret_cast<const unsigned char*>(p), reinterpret_cast<const unsigned char*>(p) + n};
}

TEST(CoordText, TwoCircleExampleGivesTheListingAndTheClipboardBytes) {
  std::string text;
  EXPECT_EQ(samplegen::AppendCoordLine(text, Circle(0.0, 0.0)), "0.000 0.000");
  EXPECT_EQ(samplegen::AppendCoordLine(text, Circle(2.5, -1.25)), "2.500 -1.250");
  EXPECT_EQ(text, "0.000\t0.000\r\n2.500\t-1.250\r\n");
  // The lines take 5 + 1 + 5 + 2 = 13 and 5 + 1 + 6 + 2 = 14 bytes, the minus sign adding one.
  EXPECT_EQ(text.size(), 27u);

  samplegen::PointsToCommas(text);
  // Must hold before going on, because 28 bytes are read from the buffer below.
  ASSERT_EQ(samplegen::TextLengthZ(text), 28u);
  const auto buffer = samplegen::CopyToBuffer(text);
  const std::vector<unsigned char> expected = {
      0x30, 0x2C, 0x30, 0x30, 0x30, 0x09, 0x30, 0x2C, 0x30, 0x30, 0x30, 0x0D, 0x0A, 0x32,
      0x2C, 0x35, 0x30, 0x30, 0x09, 0x2D, 0x31, 0x2C, 0x32, 0x35, 0x30, 0x0D, 0x0A, 0x00};
  EXPECT_EQ(Bytes(buffer.get(), 28), expected);
}

TEST(CoordText, OneCircleIsThirteenBytesAndFourteenWithItsZero) {
  std::string text;
  samplegen::AppendCoordLine(text, Circle(0.0, 0.0));
  EXPECT_EQ(text, "0.000\t0.000\r\n");
  samplegen::PointsToCommas(text);
  const auto buffer = samplegen::CopyToBuffer(text);
  // The literal has 13 characters, and its implicit zero is the fourteenth byte.
  EXPECT_EQ(Bytes(buffer.get(), samplegen::TextLengthZ(text)), Bytes("0,000\t0,000\r\n", 14));
}

// After the first pass no points are left to replace, and the tab, minus sign and line end stay as
// they were.
TEST(CoordText, ConvertingTwiceChangesNothingMore) {
  std::string text = "1.500\t-2.000\r\n";
  samplegen::PointsToCommas(text);
  const std::string once = text;
  samplegen::PointsToCommas(text);
  EXPECT_EQ(text, once);
  EXPECT_EQ(once, "1,500\t-2,000\r\n");
  // Empty text still needs one byte, for the closing zero.
  EXPECT_EQ(samplegen::TextLengthZ(""), 1u);
  EXPECT_EQ(samplegen::CopyToBuffer("")[0], '\0');
}

}  // namespace
