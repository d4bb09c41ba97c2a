/*
 * Gathers clipboard data in Pending_ between Open and Close and hands it over in one piece at
 * Close. Outside that pair the other calls do nothing.
 */
#include "output/clip.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "output/platform_error.h"

namespace samplegen {

TQtClip::TQtClip() = default;
TQtClip::~TQtClip() = default;

void TQtClip::Open() {
  if (qGuiApp == nullptr || QGuiApplication::clipboard() == nullptr) {
    throw EPlatformError("Cannot open clipboard");
  }
  Open_ = true;
  Pending_.reset();
}

void TQtClip::Clear() {
  if (!Open_) return;
  Pending_ = std::make_unique<QMimeData>();
}

void TQtClip::SetBlock(const TClipBlock& block) {
  if (!Open_) return;
  if (!Pending_) Pending_ = std::make_unique<QMimeData>();
  if (block.Format == CF_TEXT) {
    const qsizetype end = block.Bytes.indexOf('\0');
    Pending_->setText(QString::fromLatin1(end < 0 ? block.Bytes : block.Bytes.left(end)));
  } else if (block.Format == CF_BITMAP) {
    Pending_->setImageData(block.Bitmap);
  }
}

void TQtClip::Close() {
  if (!Open_) return;
  Open_ = false;
  // The clipboard takes ownership of the data, hence the release. Open followed directly by Close
  // leaves the system clipboard's content alone.
  if (Pending_) QGuiApplication::clipboard()->setMimeData(Pending_.release());
}

}  // namespace samplegen
