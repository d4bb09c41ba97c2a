// A numeric field whose value lives only in its text.
//
// Reading Value converts the text (the user's decimal separator, an optional
// sign and exponent) and falls back to MinValue, truncated for whole numbers,
// when it does not convert; it never limits. Writing limits to the range and
// formats the text. Typing accepts only what can make up a number (a paste
// goes in as it is, and may then fail to convert); leaving
// the field limits and rewrites it only when the limited value differs.
#pragma once

#include <QAbstractSpinBox>

namespace samplegen {

class TSpinEdit : public QAbstractSpinBox {
  Q_OBJECT

 public:
  enum TValueType { vtInteger, vtFloat };
  Q_ENUM(TValueType)

  explicit TSpinEdit(QWidget* parent = nullptr);

  void setDecimalSeparator(QChar separator) { Separator_ = separator; }
  void setMinValue(double v) { MinValue_ = v; }
  void setMaxValue(double v) { MaxValue_ = v; }
  void setIncrement(double v) { Increment_ = v; }
  void setValueType(TValueType t) { ValueType_ = t; }
  double MinValue() const { return MinValue_; }
  double MaxValue() const { return MaxValue_; }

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
  // Whether the typed character may go in, making the text `after`.
  bool Typeable(QChar c, const QString& after) const;
  double Limited(double v) const;

  QChar Separator_ = QLatin1Char('.');
  double MinValue_ = 0.0;
  double MaxValue_ = 0.0;
  double Increment_ = 1.0;
  int Decimal_ = 2;
  TValueType ValueType_ = vtInteger;
};

}  // namespace samplegen
