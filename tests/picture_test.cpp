// The picture's pixels and the clipboard exports' bytes.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "output/coord_text.h"
#include "output/picture_output.h"
#include "output/platform_error.h"
#include "output/text_export.h"
#include "support/fake_clip.h"

namespace {

using samplegen::clBlack;
using samplegen::clRed;
using samplegen::clWhite;
using samplegen::TCircle;
using samplegen::TPicture;

const QSize Design(503, 487);

TCircle Circle(double x, double y, double r) {
  TCircle c;
  c.X = x;
  c.Y = y;
  c.R = r;
  return c;
}

QRgb At(const TPicture& p, int x, int y) { return p.Image().pixel(x, y) | 0xFF000000u; }

TEST(Picture, ComesIntoBeingWhiteAtTheGivenSizeWithBlackPenAndWhiteBrush) {
  TPicture p;
  EXPECT_FALSE(p.Exists());
  p.Ensure(Design);
  EXPECT_EQ(p.Image().size(), Design);
  EXPECT_EQ(At(p, 0, 0), clWhite);
  EXPECT_EQ(At(p, 502, 486), clWhite);
  EXPECT_EQ(p.PenColor(), clBlack);
  EXPECT_EQ(p.BrushColor(), clWhite);
  p.Ensure(QSize(10, 10));  // the size stays what it was at birth
  EXPECT_EQ(p.Image().size(), Design);
}

TEST(Picture, RectangleCoversLeftToRightMinusOneWithAOnePixelOutline) {
  TPicture p;
  p.Ensure(QSize(10, 8));
  p.SetBrushColor(clRed);
  p.Rectangle(2, 1, 6, 5);  // pixels x 2..5, y 1..4
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool inArea = x >= 2 && x <= 5 && y >= 1 && y <= 4;
      const bool border = inArea && (x == 2 || x == 5 || y == 1 || y == 4);
      const QRgb expected = !inArea ? clWhite : border ? clBlack : clRed;
      EXPECT_EQ(At(p, x, y), expected) << x << "," << y;
    }
  }
}

TEST(PictureOutput, OneCircleOfTheMeanAtTheOriginOnTheDesignSize) {
  TPicture p;
  const double scale = samplegen::ClearPictureAndScale(p, Design, 1, 2.0);
  EXPECT_EQ(scale, 10.0 / 487);
  const TCircle c = Circle(0, 0, 2.0);
  const auto px = samplegen::PixelCircle(Design, scale, c);
  EXPECT_EQ(px.Px, 252);
  EXPECT_EQ(px.Py, 244);
  EXPECT_EQ(px.Pr, 97);
  samplegen::DrawCircle(p, Design, scale, c);
  // The centre mark: black outline over x 250..253, y 242..245, white inside.
  for (int y = 241; y <= 246; ++y) {
    for (int x = 249; x <= 254; ++x) {
      const bool mark = x >= 250 && x <= 253 && y >= 242 && y <= 245;
      const bool border = mark && (x == 250 || x == 253 || y == 242 || y == 245);
      EXPECT_EQ(At(p, x, y), border ? clBlack : clWhite) << x << "," << y;
    }
  }
  // The red outline touches the area 155..348 x 147..340 and stays inside it.
  EXPECT_EQ(At(p, 155, 244), clRed);
  EXPECT_EQ(At(p, 348, 244), clRed);
  EXPECT_EQ(At(p, 252, 147), clRed);
  EXPECT_EQ(At(p, 252, 340), clRed);
  EXPECT_EQ(At(p, 154, 244), clWhite);
  EXPECT_EQ(At(p, 349, 244), clWhite);
  EXPECT_EQ(At(p, 252, 146), clWhite);
  EXPECT_EQ(At(p, 252, 341), clWhite);
  EXPECT_EQ(At(p, 200, 200), clWhite);  // filled with the white brush
  EXPECT_EQ(p.PenColor(), clBlack);
}

TEST(PictureOutput, ModelYUpIsPictureYDown) {
  const double scale = 10.0 / 487;
  const auto up = samplegen::PixelCircle(Design, scale, Circle(0, 1, 0.5));
  EXPECT_EQ(up.Py, static_cast<int>(std::nearbyint(243.5L - 1 / static_cast<long double>(scale))));
  EXPECT_LT(up.Py, 244);
  EXPECT_EQ(samplegen::PixelCircle(Design, scale, Circle(1, 0, 0.5)).Px, 300);  // 251.5 + 48.7
}

TEST(PictureOutput, FramesOfTheRedFieldFollowThePenLeftBehind) {
  const auto frameAndInside = [](const TPicture& p) { return std::pair{At(p, 0, 0), At(p, 1, 1)}; };
  {
    TPicture first;  // an interrupted first run
    samplegen::PaintInterrupted(first, Design);
    EXPECT_EQ(frameAndInside(first), (std::pair{clBlack, clRed}));
    EXPECT_EQ(At(first, 502, 486), clBlack);
    EXPECT_EQ(At(first, 501, 485), clRed);
  }
  {
    TPicture p;  // a completed run with the picture switched off, then an interrupted one
    samplegen::ClearPictureAndScale(p, Design, 10, 2.0);
    EXPECT_EQ(p.PenColor(), clWhite);
    samplegen::PaintInterrupted(p, Design);
    EXPECT_EQ(frameAndInside(p), (std::pair{clWhite, clRed}));
    EXPECT_EQ(p.BrushColor(), clRed);
    // The next completed run draws on white again.
    const double scale = samplegen::ClearPictureAndScale(p, Design, 10, 2.0);
    samplegen::DrawCircle(p, Design, scale, Circle(0, 0, 1));
    EXPECT_EQ(At(p, 252, 200), clWhite);
    samplegen::PaintInterrupted(p, Design);
    EXPECT_EQ(frameAndInside(p), (std::pair{clBlack, clRed}));
  }
}

TEST(PictureOutput, CirclesOutsideThePictureAreClipped) {
  TPicture p;
  const double scale = samplegen::ClearPictureAndScale(p, Design, 80, 0.01);
  samplegen::DrawCircle(p, Design, scale, Circle(399.0, -399.0, 19.0));
  samplegen::DrawCircle(p, Design, scale, Circle(0.0, 0.0, -0.5));  // a negative radius
  EXPECT_EQ(p.Image().size(), Design);
}

// A circle across the right edge is drawn as far as the picture reaches:
// its outline and its centre mark up to the last column, nothing lost
// inside, nothing drawn of what lies beyond.
TEST(PictureOutput, ACircleAcrossTheEdgeIsDrawnUpToIt) {
  TPicture p;
  const double scale = samplegen::ClearPictureAndScale(p, Design, 10, 2.0);
  // The centre a quarter pixel into the last column.
  const TCircle across = Circle((Design.width() / 2.0 - 0.75) * scale, 0.0, 20 * scale);
  const samplegen::TPixelCircle c = samplegen::PixelCircle(Design, scale, across);
  ASSERT_EQ(c.Px, Design.width() - 1);
  ASSERT_EQ(c.Pr, 20);
  samplegen::DrawCircle(p, Design, scale, across);
  const QImage& image = p.Image();
  EXPECT_EQ(image.pixel(c.Px - c.Pr, c.Py), clRed);  // the outline's left end
  EXPECT_EQ(image.pixel(c.Px - c.Pr + 1, c.Py), clWhite);
  int redInLastColumn = 0;
  for (int y = 0; y < Design.height(); ++y) redInLastColumn += image.pixel(c.Px, y) == clRed;
  EXPECT_EQ(redInLastColumn, 2);                        // where the outline leaves the picture
  EXPECT_EQ(image.pixel(c.Px - 2, c.Py - 2), clBlack);  // the mark's left half
  EXPECT_EQ(image.pixel(c.Px - 1, c.Py), clWhite);
}

using samplegen::testing_support::TFakeClip;

TEST(TextExport, PutsTheTwentyEightBytesAndTheSameAgainOnASecondPress) {
  std::string text = "0.000\t0.000\r\n2.500\t-1.250\r\n";
  TFakeClip clip;
  samplegen::CopyCoordText(text, clip);
  EXPECT_EQ(clip.Calls, (std::vector<std::string>{"open", "empty", "set CF_TEXT", "close"}));
  ASSERT_EQ(clip.Blocks.size(), 1u);
  const QByteArray expected("0,000\t0,000\r\n2,500\t-1,250\r\n", 28);  // with its zero
  EXPECT_EQ(clip.Blocks[0].Bytes, expected);
  EXPECT_EQ(text, "0,000\t0,000\r\n2,500\t-1,250\r\n");
  samplegen::CopyCoordText(text, clip);
  EXPECT_EQ(clip.Blocks[0].Bytes, expected);
}

TEST(TextExport, ARefusedOpenLeavesTheClipboardAloneButTheCommasInPlace) {
  std::string text = "1.000\t2.000\r\n";
  TFakeClip clip;
  clip.RefuseOpen = true;
  try {
    samplegen::CopyCoordText(text, clip);
    FAIL() << "no error raised";
  } catch (const samplegen::EPlatformError& e) {
    EXPECT_STREQ(e.what(), "Cannot open clipboard");
  }
  EXPECT_TRUE(clip.Calls.empty());
  EXPECT_EQ(text, "1,000\t2,000\r\n");
}

TEST(BitmapExport, CopiesThePictureInTheBitmapFormatOnly) {
  TPicture p;
  TFakeClip clip;
  samplegen::CopyPicture(p, Design, clip);  // no picture yet: it comes into being white
  EXPECT_TRUE(p.Exists());
  ASSERT_EQ(clip.Blocks.size(), 1u);
  EXPECT_EQ(clip.Blocks[0].Format, samplegen::CF_BITMAP);
  EXPECT_EQ(clip.Blocks[0].Bitmap.size(), Design);
  samplegen::PaintInterrupted(p, Design);
  samplegen::CopyPicture(p, Design, clip);
  EXPECT_EQ(clip.Blocks[0].Bitmap, p.Image());
}

TEST(QtClip, OffersTheTextWithoutItsZeroAndTheBitmapAsAnImage) {
  samplegen::TQtClip clip;
  std::string text = "0.000\t0.000\r\n2.500\t-1.250\r\n";
  samplegen::CopyCoordText(text, clip);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text().toLatin1(), QByteArray("0,000\t0,000\r\n2,500\t-1,250\r\n"));
  EXPECT_FALSE(data->hasImage());

  TPicture p;
  samplegen::PaintInterrupted(p, Design);
  samplegen::CopyPicture(p, Design, clip);
  data = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(data->hasImage());
  EXPECT_FALSE(data->hasText());
  const QImage image = qvariant_cast<QImage>(data->imageData());
  EXPECT_EQ(image.size(), Design);
  EXPECT_EQ(image.pixel(1, 1) | 0xFF000000u, clRed);
}

}  // namespace

int main(int argc, char** argv) {
  // Pixels and the clipboard need no screen; test discovery runs without one.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
