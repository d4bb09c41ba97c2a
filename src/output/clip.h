// The system clipboard as the commands use it: open, empty, put one block of
// data in a given format, close. A test double stands in for it in tests.
#pragma once

#include <QByteArray>
#include <QImage>
#include <memory>

class QMimeData;

namespace samplegen {

enum TClipFormat : unsigned {
  CF_TEXT = 1,    // zero-terminated 8-bit text
  CF_BITMAP = 2,  // a copy of the picture
};

struct TClipBlock {
  TClipFormat Format;
  QByteArray Bytes;  // CF_TEXT: the bytes up to and including the first zero
  QImage Bitmap;     // CF_BITMAP
};

class TClip {
 public:
  virtual ~TClip() = default;
  // Raises EPlatformError("Cannot open clipboard") when it cannot be had.
  virtual void Open() = 0;
  virtual void Clear() = 0;
  virtual void SetBlock(const TClipBlock& block) = 0;
  virtual void Close() = 0;
};

// The clipboard of the running QGuiApplication. Text is offered as plain
// text up to its zero byte (X11 and Wayland text carries its length); a
// bitmap as an image, from which the platform derives PNG and other formats.
class TQtClip final : public TClip {
 public:
  TQtClip();
  ~TQtClip() override;
  void Open() override;
  void Clear() override;
  void SetBlock(const TClipBlock& block) override;
  void Close() override;

 private:
  std::unique_ptr<QMimeData> Pending_;
  bool Open_ = false;
};

}  // namespace samplegen
