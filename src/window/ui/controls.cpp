/*
 * Adapts stock Qt widgets by overriding their events and geometry. The list measures each line as
 * it is added and sets its own scroll range from the widest, and it parks its current row while
 * the focus is elsewhere. The progress bar remembers the position asked for apart from the one
 * shown. The image view paints a picture it only points to, so the picture must outlive its
 * painting.
 */
#include "window/ui/controls.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

#include "output/picture.h"
#include "window/ui/invalid_operation.h"

namespace samplegen {

TTextListBox::TTextListBox(QWidget* parent) : QListWidget(parent) {
  setSortingEnabled(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setUniformItemSizes(true);
}

void TTextListBox::AddLine(const QString& line) {
  addItem(line);
  // The extent only grows until the list is cleared: with an "x" of 6, lines of 40 and then 25
  // pixels leave it at 46.
  Extent_ = std::max(Extent_, fontMetrics().horizontalAdvance(line) +
                                  fontMetrics().horizontalAdvance(QLatin1Char('x')));
  updateGeometries();
}

void TTextListBox::ClearLines() {
  clear();
  // Zeroed before updateGeometries(), which computes the scroll range from it.
  Extent_ = 0;
  horizontalScrollBar()->setValue(0);
  updateGeometries();
}

void TTextListBox::paintEvent(QPaintEvent* event) {
  QListWidget::paintEvent(event);
  if (count() > 0 || !hasFocus()) return;
  QPainter painter(viewport());
  QStyleOptionFocusRect frame;
  frame.initFrom(this);
  frame.rect = viewport()->rect().adjusted(1, 1, -1, -1);
  frame.backgroundColor = palette().color(QPalette::Base);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

void TTextListBox::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  // Read before the current index is cleared, after which currentRow() is -1.
  CurrentWhileAway_ = currentRow();
  // The selection stays; only the current item goes.
  selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void TTextListBox::focusInEvent(QFocusEvent* event) {
  // The list may have been refilled meanwhile, so the row must still exist, and a current item set
  // since then wins.
  if (CurrentWhileAway_ >= 0 && CurrentWhileAway_ < count() && currentRow() < 0) {
    selectionModel()->setCurrentIndex(model()->index(CurrentWhileAway_, 0),
                                      QItemSelectionModel::NoUpdate);
  }
  CurrentWhileAway_ = -1;
  QListWidget::focusInEvent(event);
}

void TTextListBox::updateGeometries() {
  // The base class sets a range of its own, so ours must follow: an extent of 250 in a viewport of
  // 200 gives 0 to 50.
  QListWidget::updateGeometries();
  // The horizontal range follows the widest line plus one "x", so the bar
  // shows only for lines wider than the list.
  horizontalScrollBar()->setRange(0, std::max(0, Extent_ - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
}

TProgressBar::TProgressBar(QWidget* parent) : QProgressBar(parent) {
  setRange(0, 100);
  setValue(0);
  setTextVisible(false);
}

void TProgressBar::SetRange(int min, int max) {
  if (max < min) throw EInvalidOperation("TProgressBar property out of range");
  setRange(min, max);
  // Applies the requested position again, not the clamped one: 70 shows as 50 under a maximum of
  // 50, and as 70 once the maximum is 100.
  SetPosition(Position_);
}

void TProgressBar::SetMin(int min) { SetRange(min, maximum()); }
void TProgressBar::SetMax(int max) { SetRange(minimum(), max); }

void TProgressBar::SetPosition(int position) {
  Position_ = position;
  setValue(std::clamp(position, minimum(), maximum()));
}

TButton::TButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  setDefault(false);
}

void TButton::keyPressEvent(QKeyEvent* event) {
  // Repeats go to the base class, which does not click on Enter with autoDefault off, so holding
  // the key clicks once.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

TImageView::TImageView(QWidget* parent) : QWidget(parent) {}

void TImageView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().button());
  if (Picture_ == nullptr || !Picture_->Exists()) return;
  // The picture is in device pixels: drawn into the logical rectangle of
  // its device size, one picture pixel lands on one screen pixel.
  const QImage& image = Picture_->Image();
  // At a ratio of 1.5, an image 600 pixels wide fills 400 logical units.
  const qreal ratio = devicePixelRatioF();
  p.drawImage(QRectF(0, 0, image.width() / ratio, image.height() / ratio), image);
}

}  // namespace samplegen
