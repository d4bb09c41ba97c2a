// samplegen: start-up, the message loop and shutdown.
#include <QIcon>
#include <QLocale>

#include "app/application.h"
#include "app/version.h"
#include "ui/form1.h"

int main(int argc, char** argv) {
  samplegen::TApplication app(argc, argv);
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
