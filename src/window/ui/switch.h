// A two-state switch with its caption to the left of an on/off picture,
// inside a one-pixel border. Each press of the left mouse button flips it
// (not the release, as a push button would: a press dragged off the switch
// still counts), and so does Space.
#pragma once

#include <QAbstractButton>

namespace samplegen {

class TSwitch : public QAbstractButton {
  Q_OBJECT

 public:
  explicit TSwitch(QWidget* parent = nullptr);
  bool StateOn() const { return isChecked(); }
  void setStateOn(bool on) { setChecked(on); }
  QSize sizeHint() const override;
  // Where the caption is written, left of the on/off picture.
  QRect CaptionRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace samplegen
