/*
 * Turns a run's results into bytes and writes bytes to files. PicturePng, PictureSvg and
 * ClipboardText only build content; SaveWhole does the writing and reports failures through Fail,
 * which throws with the path in front of the reason. The PNG takes the pixels as drawn, while the
 * SVG is rebuilt from the circle list and Scale.
 */
#include "output/saved_files.h"

#include <QBuffer>
#include <QSaveFile>

#include "output/coord_text.h"
#include "output/platform_error.h"
#include "output/svg_drawing.h"

namespace samplegen {

namespace {

std::string HexColour(QRgb c) {
  // The mask drops the alpha byte: 0xFFFF0000 becomes "#ff0000".
  return QStringLiteral("#%1").arg(c & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toStdString();
}

[[noreturn]] void Fail(const QString& path, const QString& reason) {
  throw EPlatformError((path + QStringLiteral(": ") + reason).toStdString());
}

}  // namespace

void SaveWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) Fail(path, file.errorString());
  if (file.write(bytes) != bytes.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    Fail(path, reason);
  }
  // The rename happens here; on failure the temporary file is removed.
  if (!file.commit()) Fail(path, file.errorString());
}

QByteArray PicturePng(TPicture& picture, QSize size) {
  picture.Ensure(size);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.Image().save(&buffer, "PNG");
  return png;
}

std::string PictureSvg(const TShownPicture& shown, QSize size, double Scale) {
  TSvgScene scene;
  scene.Width = size.width() * Scale;
  scene.Height = size.height() * Scale;
  // At Scale 0.5 a 400 by 200 picture gives Left -100 and Top 50.
  scene.Left = -scene.Width / 2;
  scene.Top = scene.Height / 2;
  // A pixel's stroke, and the centre mark's four pixels.
  scene.Stroke = Scale;
  scene.Mark = 4 * Scale;
  scene.Ground = HexColour(shown.Ground);
  if (shown.Frame) scene.Frame = HexColour(*shown.Frame);
  return SvgDocument(scene, shown.Circles ? SvgCircles(*shown.Circles, scene.Mark) : "");
}

QByteArray ClipboardText(const std::string& coordText) {
  // Works on a copy, so the caller's text stays unchanged.
  std::string text = coordText;
  PointsToCommas(text);
  return QByteArray::fromStdString(text);
}

}  // namespace samplegen
