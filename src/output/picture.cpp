#include "output/picture.h"

#include <QPainter>
#include <utility>

namespace samplegen {

namespace {

// Corners given in reverse order describe the same area.
void Normalise(int& left, int& top, int& right, int& bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
}

}  // namespace

void TPicture::Ensure(QSize size) {
  if (Exists()) return;
  Image_ = QImage(size, QImage::Format_RGB32);
  Image_.fill(clWhite);
  Pen_ = clBlack;
  Brush_ = clWhite;
}

void TPicture::Rectangle(int left, int top, int right, int bottom) {
  Normalise(left, top, right, bottom);
  if (right <= left || bottom <= top) return;
  QPainter p(&Image_);
  // fillRect covers exactly the pixels of its rectangle, unlike drawRect with
  // a one-pixel pen, which covers one more column and row.
  const QRect area(QPoint(left, top), QPoint(right - 1, bottom - 1));
  p.fillRect(area, QColor(Brush_));
  const QColor pen(Pen_);
  p.fillRect(QRect(area.left(), area.top(), area.width(), 1), pen);
  p.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), pen);
  p.fillRect(QRect(area.left(), area.top(), 1, area.height()), pen);
  p.fillRect(QRect(area.right(), area.top(), 1, area.height()), pen);
}

void TPicture::Ellipse(int left, int top, int right, int bottom) {
  Normalise(left, top, right, bottom);
  if (right <= left || bottom <= top) return;
  QPainter p(&Image_);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(QColor(Pen_), 0));  // cosmetic one-pixel pen
  p.setBrush(QColor(Brush_));
  // With a one-pixel pen Qt covers width + 1 columns: the rectangle one
  // smaller lands on the area left..right - 1.
  p.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

}  // namespace samplegen
