/*
 * Paints a checkable button as a captioned slide switch that starts on. QAbstractButton keeps the
 * state; paintEvent only reads it, and lays out slot, caption and knob from the widget's current
 * rectangle.
 */
#include "ui/switch.h"

#include <QPainter>

namespace samplegen {

TSwitch::TSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setChecked(true);
  setFocusPolicy(Qt::StrongFocus);
}

QSize TSwitch::sizeHint() const { return {201, 49}; }

void TSwitch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, palette().button());
  p.setPen(palette().color(QPalette::WindowText));
  p.drawRect(r.adjusted(0, 0, -1, -1));

  // The picture: a slot with a knob at its right end when on, left when off.
  const int slotW = 40;
  const int slotH = 18;
  // At 201 by 49 the slot's corner is (150, 15).
  const QRect slot(r.right() - slotW - 10, r.center().y() - slotH / 2, slotW, slotH);
  const QRect caption(r.left() + 8, r.top(), slot.left() - r.left() - 12, r.height());
  p.drawText(caption, Qt::AlignVCenter | Qt::AlignLeft, text());
  p.setBrush(isChecked() ? QColor(0, 128, 0) : palette().color(QPalette::Mid));
  p.drawRect(slot);
  // QRect::right() is left + width - 1, hence the + 1: a slot ending at 189 puts the knob at 172.
  const QRect knob = isChecked() ? QRect(slot.right() - slotH + 1, slot.top(), slotH, slotH)
                                 : QRect(slot.left(), slot.top(), slotH, slotH);
  p.setBrush(palette().button());
  p.drawRect(knob);
  if (hasFocus()) {
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::DotLine);
    p.drawRect(caption.adjusted(-2, 10, 0, -10));
  }
}

}  // namespace samplegen
