// A numeric field whose value lives only in its text.
//
// Reading Value converts the text (the user's decimal separator, an optional
// sign and exponent) and falls back to MinValue, truncated for whole numbers,
// when it does not convert; it never limits. Writing limits to the range and
// formats the text. Typing accepts only what can make up a number, judging
// every character a key gives, with or without modifiers (a paste goes in as
// it is, and may then fail to convert); leaving
// the field limits and rewrites it only when the limited value differs.
#pragma once

#include <QAbstractSpinBox>
#include <string>

namespace samplegen {

class TSpinEdit : public QAbstractSpinBox {
  Q_OBJECT
  // Read by Qt's accessibility bridge, which reports a spin box's current,
  // lowest and highest value and its step through these four names.
  Q_PROPERTY(double value READ Value WRITE setValue)
  Q_PROPERTY(double minimum READ MinValue WRITE setMinValue)
  Q_PROPERTY(double maximum READ MaxValue WRITE setMaxValue)
  Q_PROPERTY(double stepSize READ Increment WRITE setIncrement)

 public:
  enum TValueType { vtInteger, vtFloat };
  Q_ENUM(TValueType)

  explicit TSpinEdit(QWidget* parent = nullptr);

  // Any text the locale gives, also outside Latin-1 (U+066B under ar_EG);
  // the full stop when it gives none.
  void setDecimalSeparator(const QString& separator) {
    Separator_ = separator.isEmpty() ? QStringLiteral(".") : separator;
  }
  void setMinValue(double v) { MinValue_ = v; }
  void setMaxValue(double v) { MaxValue_ = v; }
  void setIncrement(double v) { Increment_ = v; }
  void setValueType(TValueType t) { ValueType_ = t; }
  double MinValue() const { return MinValue_; }
  double MaxValue() const { return MaxValue_; }
  double Increment() const { return Increment_; }

  double Value() const;
  void setValue(double v);

  QValidator::State validate(QString& input, int& pos) const override;
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool Convert(const QString& text, double& value) const;
  // Whether the typed text may go in, making the text `after`.
  bool Typeable(const QString& typed, const QString& after) const;
  // The text with the separator turned into a point, or empty when it holds
  // a point of its own or anything but ASCII.
  std::string Normalised(const QString& text) const;
  double Limited(double v) const;

  QString Separator_ = QStringLiteral(".");
  double MinValue_ = 0.0;
  double MaxValue_ = 0.0;
  double Increment_ = 1.0;
  int Decimal_ = 2;
  TValueType ValueType_ = vtInteger;
};

}  // namespace samplegen
