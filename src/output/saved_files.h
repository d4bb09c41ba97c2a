// The window's files, beyond the clipboard: the picture as PNG or SVG, the
// coordinates as CSV or as the clipboard's text, each written whole or not
// at all.
#pragma once

#include <QByteArray>
#include <QRgb>
#include <QSize>
#include <QString>
#include <optional>
#include <string>

#include "generation/circle_list.h"
#include "output/picture.h"

namespace samplegen {

// Writes the bytes through a temporary file in the target's folder, renamed
// over the target once complete, so a failed write (a read-only folder, a
// full disk) leaves no half-written file. Throws EPlatformError with the
// system's message.
void SaveWhole(const QString& path, const QByteArray& bytes);

// The picture's pixels as PNG, as the bitmap command copies them (the
// picture is brought into being first, as there).
QByteArray PicturePng(TPicture& picture, QSize size);

// What the picture shows, for its vector form: its ground (white, or red
// after an interrupted run) with the frame its rectangle was drawn with, and
// the circles drawn on it (none when the picture was off or the run was
// interrupted).
struct TShownPicture {
  QRgb Ground = clWhite;
  std::optional<QRgb> Frame;
  const TCircleList* Circles = nullptr;
};

// The picture as an SVG document in model units, Scale of them a pixel,
// the origin at the picture's centre, y upwards: the same drawing as the
// pixels, with the circles' exact coordinates.
std::string PictureSvg(const TShownPicture& shown, QSize size, double Scale);

// The clipboard's text of a completed run, as the text command copies it:
// decimal commas, CR LF line ends, no terminating zero.
QByteArray ClipboardText(const std::string& coordText);

}  // namespace samplegen
