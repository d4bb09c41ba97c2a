#include "window/ui/switch.h"

#include <QMouseEvent>
#include <QPainter>

namespace samplegen {

TSwitch::TSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setChecked(true);
  setFocusPolicy(Qt::StrongFocus);
}

QSize TSwitch::sizeHint() const { return {201, 49}; }

void TSwitch::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  setFocus(Qt::MouseFocusReason);
  // click() flips it and tells as a release would.
  click();
  event->accept();
}

// The press has flipped it already; the button's own release would flip it
// back or, dragged off, leave it pressed-looking.
void TSwitch::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

namespace {
// The on/off picture: a slot at the right end, a knob in it.
constexpr int SlotW = 40;
constexpr int SlotH = 18;
constexpr int SlotRightMargin = 10;
constexpr int CaptionLeft = 8;
constexpr int CaptionGap = 12;  // between the caption's area and the slot
}  // namespace

QRect TSwitch::CaptionRect() const {
  const QRect r = rect();
  const int slotLeft = r.right() - SlotW - SlotRightMargin;
  return {r.left() + CaptionLeft, r.top(), slotLeft - r.left() - CaptionGap, r.height()};
}

void TSwitch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, palette().button());
  p.setPen(palette().color(QPalette::WindowText));
  p.drawRect(r.adjusted(0, 0, -1, -1));

  // The picture: a slot with a knob at its right end when on, left when off.
  const QRect slot(r.right() - SlotW - SlotRightMargin, r.center().y() - SlotH / 2, SlotW, SlotH);
  const QRect caption = CaptionRect();
  p.drawText(caption, Qt::AlignVCenter | Qt::AlignLeft, text());
  p.setBrush(isChecked() ? QColor(0, 128, 0) : palette().color(QPalette::Mid));
  p.drawRect(slot);
  const QRect knob = isChecked() ? QRect(slot.right() - SlotH + 1, slot.top(), SlotH, SlotH)
                                 : QRect(slot.left(), slot.top(), SlotH, SlotH);
  p.setBrush(palette().button());
  p.drawRect(knob);
  if (hasFocus()) {
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::DotLine);
    p.drawRect(caption.adjusted(-2, 10, 0, -10));
  }
}

}  // namespace samplegen
