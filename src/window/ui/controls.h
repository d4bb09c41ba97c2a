// The window's smaller control kinds, each behaving as the window relies on.
#pragma once

#include <QFrame>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace samplegen {

class TPicture;

// A list of text lines in the order appended, which keeps its horizontal
// extent at the widest line plus the width of one "x".
class TTextListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit TTextListBox(QWidget* parent = nullptr);
  void AddLine(const QString& line);
  void ClearLines();
  int HorizontalExtent() const { return Extent_; }

 protected:
  void updateGeometries() override;
  // An empty list shows the focus frame too: the style draws it only
  // around a current item.
  void paintEvent(QPaintEvent* event) override;
  // Assistive technology takes the current item for the focused one, focus
  // or not: the list lets go of its current item while it has no focus and
  // takes it back with the focus.
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int Extent_ = 0;
  int CurrentWhileAway_ = -1;  // the current row when the focus left, or -1
};

// A progress bar that refuses a range whose maximum is below its minimum with
// "TProgressBar property out of range" and keeps its previous range. The
// position shown is limited to the range.
class TProgressBar : public QProgressBar {
  Q_OBJECT

 public:
  explicit TProgressBar(QWidget* parent = nullptr);
  void SetMin(int min);
  void SetMax(int max);
  void SetPosition(int position);

 private:
  void SetRange(int min, int max);
  int Position_ = 0;
};

// A push button that Enter clicks as well as Space, though no button is the
// window's default.
class TButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TButton(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A panel: a frame that groups controls (the picture's, the clipboard
// buttons'); a kind of its own, so assistive technology can be told it is one.
class TPanel : public QFrame {
  Q_OBJECT

 public:
  explicit TPanel(QWidget* parent = nullptr) : QFrame(parent) {}
};

// Shows the picture at its top left corner, one picture pixel per screen
// pixel, and the panel's face colour until the picture exists.
class TImageView : public QWidget {
  Q_OBJECT

 public:
  explicit TImageView(QWidget* parent = nullptr);
  void setPicture(const TPicture* picture) { Picture_ = picture; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TPicture* Picture_ = nullptr;
};

}  // namespace samplegen
