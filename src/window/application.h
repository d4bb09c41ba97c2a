// The application object: the title, and the error box that shows every
// error a command raises while its event is dispatched, also inside a run's
// message pump; the application then goes on.
#pragma once

#include <QApplication>
#include <functional>

namespace samplegen {

// The executable's file name without its directory and without everything
// from its first full stop, every character after the first in lower case.
QString ApplicationTitle(const QString& executablePath);

// The message with a full stop appended when it is not empty and its last
// character's code is above that of the full stop.
QString ErrorBoxText(const QString& message);

class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);

  QString Title() const { return Title_; }
  // Shows the error box; tests replace it.
  std::function<void(const QString& caption, const QString& text)> ShowError;

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  QString Title_;
};

}  // namespace samplegen
