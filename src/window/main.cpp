// samplegen: start-up, the message loop and shutdown.
#include <QIcon>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "window/application.h"
#include "window/ui/form1.h"
#include "window/version.h"
#include "window/window_options.h"

namespace {

// What Qt says while it connects to the display, held back: when that
// fails, one line of ours replaces Qt's several (and its abort); when it
// works, the messages are passed on as they came.
struct THeldMessage {
  QtMsgType Type;
  // The context's strings are static data of the code that logged.
  const char* File;
  int Line;
  const char* Function;
  const char* Category;
  QString Text;
};
std::vector<THeldMessage>* HeldMessages = nullptr;

void HoldStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fputs(
        "samplegen: cannot open the window: no display could be reached"
        " (set DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM)\n",
        stderr);
    std::fflush(stderr);
    std::_Exit(1);
  }
  HeldMessages->push_back(
      {type, context.file, context.line, context.function, context.category, text});
}

int Print(const char* text) {
  return std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const samplegen::TWindowCommandLine line = samplegen::ReadWindowCommandLine(argc, argv);
  switch (line.Action) {
    case samplegen::TWindowAction::Help: return Print(samplegen::WindowUsageText);
    case samplegen::TWindowAction::ShowVersion:
      return Print((std::string("samplegen ") + samplegen::Version + "\n").c_str());
    case samplegen::TWindowAction::Refuse:
      std::fprintf(stderr, "samplegen: %s (see --help)\n", line.Message.c_str());
      return 2;
    case samplegen::TWindowAction::Run: break;
  }

  std::vector<THeldMessage> held;
  HeldMessages = &held;
  const QtMessageHandler previous = qInstallMessageHandler(HoldStartupMessage);
  samplegen::TApplication app(argc, argv);
  qInstallMessageHandler(previous);
  HeldMessages = nullptr;
  for (const THeldMessage& m : held) {
    qt_message_output(m.Type, QMessageLogContext(m.File, m.Line, m.Function, m.Category), m.Text);
  }

  // The desktop file names the window's application, and the icon is ours
  // in every size the resources hold (X11 gets them as _NET_WM_ICON).
  QGuiApplication::setDesktopFileName(QString::fromLatin1(samplegen::AppId));
  QIcon icon;
  for (const int px : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/%1.png").arg(px), QSize(px, px));
  }
  QApplication::setWindowIcon(icon);

  samplegen::TForm1Deps deps;
  // The fields follow the decimal separator of the user's regional settings.
  // Any text the locale gives, also outside Latin-1 (U+066B under ar_EG).
  const QString point = QLocale::system().decimalPoint();
  deps.DecimalSeparator = point.isEmpty() ? QStringLiteral(".") : point;
  deps.Title = app.Title();

  samplegen::TForm1 form(std::move(deps));
  form.show();
  form.activateWindow();
  return app.exec();
}
