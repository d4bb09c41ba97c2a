// samplegen: start-up, the message loop and shutdown.
#include <QLocale>

#include "app/application.h"
#include "ui/form1.h"

int main(int argc, char** argv) {
  samplegen::TApplication app(argc, argv);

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
