#include "window/ui/spin_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace samplegen {

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
  setAccelerated(false);
  setKeyboardTracking(true);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

std::string TSpinEdit::Normalised(const QString& text) const {
  if (Separator_ != QLatin1String(".") && text.contains(QLatin1Char('.'))) return {};
  QString t = text;
  if (ValueType_ == vtFloat) t.replace(Separator_, QStringLiteral("."));
  for (const QChar c : t) {
    if (c.unicode() >= 128) return {};
  }
  return t.toStdString();
}

// Conversion goes through from_chars, so the C library's locale never
// decides what the separator is.
bool TSpinEdit::Convert(const QString& text, double& value) const {
  std::string s = Normalised(text);
  bool negative = false;
  std::size_t start = 0;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    start = 1;
  }
  s = s.substr(start);
  if (s.empty() || s[0] == '+' || s[0] == '-') return false;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  if (ValueType_ == vtInteger) {
    long long whole = 0;
    const auto [ptr, ec] = std::from_chars(first, last, whole);
    if (ec != std::errc() || ptr != last) return false;
    value = static_cast<double>(negative ? -whole : whole);
    return true;
  }
  if (s.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
  double v = 0;
  const auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
  if (ec != std::errc() || ptr != last || !std::isfinite(v)) return false;
  value = negative ? -v : v;
  return true;
}

double TSpinEdit::Value() const {
  double v = 0;
  if (Convert(text(), v)) return v;
  return ValueType_ == vtInteger ? std::trunc(MinValue_) : MinValue_;
}

double TSpinEdit::Limited(double v) const {
  if (MinValue_ == MaxValue_) return v;
  if (v < MinValue_) return MinValue_;
  if (v > MaxValue_) return MaxValue_;
  return v;
}

void TSpinEdit::setValue(double v) {
  v = Limited(v);
  char buf[64];
  std::to_chars_result res{};
  if (ValueType_ == vtInteger) {
    res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(std::nearbyint(v)));
  } else {
    res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, Decimal_);
  }
  QString t = QString::fromLatin1(buf, static_cast<qsizetype>(res.ptr - buf));
  if (ValueType_ == vtFloat) t.replace(QLatin1Char('.'), Separator_);
  lineEdit()->setText(t);
}

// Anything may stand in the text (a paste, say); only typing is filtered.
QValidator::State TSpinEdit::validate(QString& /*input*/, int& /*pos*/) const {
  return QValidator::Acceptable;
}

bool TSpinEdit::Typeable(const QString& typed, const QString& after) const {
  const auto isExponent = [](QChar x) { return x == QLatin1Char('e') || x == QLatin1Char('E'); };
  for (qsizetype i = 0; i < typed.size(); ++i) {
    const QChar c = typed[i];
    if ((c.unicode() >= '0' && c.unicode() <= '9') || c == QLatin1Char('+') ||
        c == QLatin1Char('-')) {
      continue;
    }
    if (ValueType_ != vtFloat) return false;
    if (QStringView(typed).mid(i).startsWith(Separator_)) {
      if (after.count(Separator_) > 1) return false;
      i += Separator_.size() - 1;
      continue;
    }
    if (isExponent(c) && std::count_if(after.begin(), after.end(), isExponent) <= 1) continue;
    return false;
  }
  return true;
}

void TSpinEdit::stepBy(int steps) { setValue(Value() + steps * Increment_); }

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
  const double v = Value();
  if (Limited(v) != v) setValue(v);
  QAbstractSpinBox::focusOutEvent(event);
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  // No button is the window's default or cancel button: Enter and Escape
  // do nothing here.
  switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Escape: event->ignore(); return;
    default: break;
  }
  // The standard editing keys go through, whatever text the platform
  // attaches to them (Ctrl+A may carry "a" or U+0001).
  for (const QKeySequence::StandardKey k :
       {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
        QKeySequence::Undo, QKeySequence::Redo}) {
    if (event->matches(k)) {
      QAbstractSpinBox::keyPressEvent(event);
      return;
    }
  }
  // Typed text goes in only if the text it makes can still be a number of
  // the field's kind; otherwise it is dropped with a beep. Every character
  // is judged, held modifiers or not, except control characters (Backspace,
  // Tab, Ctrl+letter), which are keys rather than text.
  QString typed = event->text();
  typed.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
  if (!typed.isEmpty()) {
    const QLineEdit* edit = lineEdit();
    QString after = edit->text();
    if (edit->hasSelectedText()) {
      after.replace(edit->selectionStart(), edit->selectedText().size(), typed);
    } else {
      after.insert(edit->cursorPosition(), typed);
    }
    if (!Typeable(typed, after)) {
      QApplication::beep();
      event->accept();
      return;
    }
  }
  QAbstractSpinBox::keyPressEvent(event);
}

}  // namespace samplegen
