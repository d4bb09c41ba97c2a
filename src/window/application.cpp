/*
 * Supplies the application's title and its last-resort error reporting. Events are delivered
 * through notify, so an exception escaping a handler ends in ShowError's box instead of leaving
 * the event loop.
 */
#include "window/application.h"

#include <QFileInfo>
#include <QMessageBox>
#include <exception>

#include "window/ui/message_box.h"

namespace samplegen {

QString ApplicationTitle(const QString& executablePath) {
  QString name = QFileInfo(executablePath).fileName();
  // Cuts at the first point: "SAMPLE.v2.exe" gives "Sample".
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot >= 0) name.truncate(dot);
  if (name.isEmpty()) return name;
  return name.left(1) + name.mid(1).toLower();
}

QString ErrorBoxText(const QString& message) {
  // Compares character codes: "Disk full" gains a point, "Done!" does not, as '!' sorts below '.'.
  if (!message.isEmpty() && message.back().unicode() > u'.') return message + QLatin1Char('.');
  return message;
}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      Title_(ApplicationTitle(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString())) {
  ShowError = [this](const QString& caption, const QString& text) {
    // Modal: every window of the application is disabled while it shows.
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, activeWindow());
    FitCaption(box);
    box.exec();
  };
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ShowError(Title_, ErrorBoxText(QString::fromUtf8(e.what())));
  } catch (...) {
    ShowError(Title_, QString());
  }
  // An event whose handler threw counts as not handled.
  return false;
}

}  // namespace samplegen
