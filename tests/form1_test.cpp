// The main window on the offscreen platform: controls, commands and the
// error box, driven by keys, clicks and the run's yield hook.
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <memory>

#include "app/application.h"
#include "support/fake_clip.h"
#include "ui/form1.h"
#include "ui/invalid_operation.h"

using samplegen::TForm1;
using samplegen::TSpinEdit;
using samplegen::testing_support::TFakeClip;

namespace {

struct TShown {
  QString Caption;
  QString Text;
};

}  // namespace

class Form1Test : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form;
  TFakeClip* clip = nullptr;
  std::function<void(int)> onYield;  // called with the yield's ordinal in a run
  int yields = 0;
  std::vector<TShown> messages;
  std::vector<TShown> errors;

  void Open(QChar separator = QLatin1Char(',')) {
    samplegen::TForm1Deps deps;
    deps.DecimalSeparator = separator;
    deps.Title = QStringLiteral("samplegen");
    deps.Seed = [] { return 4242u; };
    deps.MakeClip = [this] {
      auto c = std::make_unique<TFakeClip>();
      clip = c.get();
      return c;
    };
    deps.Yield = [this] {
      ++yields;
      if (onYield) onYield(yields);
    };
    deps.ShowMessage = [this](const QString& c, const QString& t) { messages.push_back({c, t}); };
    form = std::make_unique<TForm1>(std::move(deps));
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
  }

  static QLineEdit* EditOf(TSpinEdit* field) { return field->findChild<QLineEdit*>(); }

  void Type(TSpinEdit* field, const QString& text) {
    field->setFocus();
    EditOf(field)->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
  }

  int CircleCount() {
    int n = 0;
    for (auto* c = form->Sampler().CircleList.Head(); c != nullptr; c = c->Next) ++n;
    return n;
  }

  bool CommandsEnabled() {
    return form->Bgenerate->isEnabled() && form->TrackBar1->isEnabled() &&
           form->Button1->isEnabled() && form->Button2->isEnabled();
  }

  QRgb PicturePixel(int x, int y) { return form->Picture.Image().pixel(x, y) | 0xFF000000u; }

 private slots:
  void init() {
    auto* app = static_cast<samplegen::TApplication*>(qApp);
    app->ShowError = [this](const QString& c, const QString& t) { errors.push_back({c, t}); };
    messages.clear();
    errors.clear();
    onYield = nullptr;
    yields = 0;
  }
  void cleanup() { form.reset(); }

  void startState_data() {
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("variance");
    QTest::newRow("decimal comma") << QChar(',') << "2,00" << "0,50";
    QTest::newRow("decimal point") << QChar('.') << "2.00" << "0.50";
  }
  void startState() {
    QFETCH(QChar, separator);
    QFETCH(QString, mean);
    QFETCH(QString, variance);
    Open(separator);
    QCOMPARE(form->windowTitle(), QStringLiteral("Генератор случайных выборок"));
    QCOMPARE(form->size(), QSize(726, 493));
    QCOMPARE(form->M->text(), mean);
    QCOMPARE(form->sigma2->text(), variance);
    QCOMPARE(form->N->text(), QStringLiteral("10"));
    QCOMPARE(form->M->Value(), 2.0);
    QCOMPARE(form->TrackBar1->value(), 3);
    QVERIFY(form->AnimSwitch->StateOn());
    QCOMPARE(form->TLpoints->count(), 0);
    QVERIFY(!form->Picture.Exists());
    QCOMPARE(form->ProgressBar1->value(), 0);
    QCOMPARE(form->Image1->size(), QSize(503, 487));
    QVERIFY(form->M->hasFocus());
    QVERIFY(!form->HaveResult);
    QVERIFY(CommandsEnabled());
  }

  void keyboardOrder() {
    Open();
    const QList<QWidget*> expected = {form->sigma2,    form->N,       form->AnimSwitch,
                                      form->TLpoints,  form->Bgenerate, form->TrackBar1,
                                      form->Button2,   form->Button1, form->BStop,
                                      form->M};
    for (QWidget* w : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), w->objectName());
    }
  }

  void typingAndLeaving_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownAfterTab");
    QTest::addColumn<double>("value");
    QTest::newRow("M below range is limited") << "M" << "0" << "0,01" << 0.01;
    QTest::newRow("N negative is limited") << "N" << "-3" << "0" << 0.0;
    QTest::newRow("M within range stays as typed") << "M" << "1,5" << "1,5" << 1.5;
    QTest::newRow("M above range") << "M" << "7" << "5,00" << 5.0;
    QTest::newRow("N drops letters and separators") << "N" << "1a.,2" << "12" << 12.0;
    QTest::newRow("M drops a second separator") << "M" << "1,5,2" << "1,52" << 1.52;
    QTest::newRow("M drops a second exponent") << "M" << "1e0E" << "1e0" << 1.0;
    QTest::newRow("M with exponent limited") << "M" << "3e1" << "5,00" << 5.0;
    QTest::newRow("N empty stays empty, reads 0") << "N" << "" << "" << 0.0;
    QTest::newRow("M empty stays empty, reads min") << "M" << "" << "" << 0.01;
    QTest::newRow("M lone sign reads min") << "M" << "-" << "-" << 0.01;
  }
  void typingAndLeaving() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shownAfterTab);
    QFETCH(double, value);
    Open();
    auto* f = form->findChild<TSpinEdit*>(field);
    Type(f, typed);
    QTest::keyClick(f, Qt::Key_Tab);
    QVERIFY(!f->hasFocus());
    QCOMPARE(f->text(), shownAfterTab);
    QCOMPARE(f->Value(), value);
  }

  void stepping_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Up on N at 80") << "N" << "80" << int(Qt::Key_Up) << "80";
    QTest::newRow("Down on N at 0") << "N" << "0" << int(Qt::Key_Down) << "0";
    QTest::newRow("Up on M at 5,00") << "M" << "5,00" << int(Qt::Key_Up) << "5,00";
    QTest::newRow("Down on sigma2 at 0,00") << "sigma2" << "0,00" << int(Qt::Key_Down) << "0,00";
    QTest::newRow("Up on M reformats") << "M" << "1,5" << int(Qt::Key_Up) << "1,51";
    QTest::newRow("Down on N") << "N" << "10" << int(Qt::Key_Down) << "9";
  }
  void stepping() {
    QFETCH(QString, field);
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(QString, shown);
    Open();
    auto* f = form->findChild<TSpinEdit*>(field);
    Type(f, start);
    QTest::keyClick(f, Qt::Key(key));
    QCOMPARE(f->text(), shown);
  }

  void aPastedWordGoesInAndReadsAsTheMinimum() {
    Open();
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    form->M->setFocus();
    EditOf(form->M)->selectAll();
    QTest::keyClick(form->M, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form->M->text(), QStringLiteral("abc"));
    QTest::keyClick(form->M, Qt::Key_Tab);
    QCOMPARE(form->M->text(), QStringLiteral("abc"));
    QCOMPARE(form->M->Value(), 0.01);
  }

  void listKeepsItsHorizontalRangeAtTheWidestLine() {
    Open();
    auto* list = form->TLpoints;
    list->AddLine(QStringLiteral("0.000 0.000"));
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    const QString wide(60, QLatin1Char('8'));
    list->AddLine(wide);
    const int extent = list->fontMetrics().horizontalAdvance(wide) +
                       list->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    QCOMPARE(list->HorizontalExtent(), extent);
    QCOMPARE(list->horizontalScrollBar()->maximum(), extent - list->viewport()->width());
    list->horizontalScrollBar()->setValue(20);
    list->ClearLines();
    QCOMPARE(list->count(), 0);
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(list->horizontalScrollBar()->value(), 0);
  }

  void switchFlipsOnClickAndSpace() {
    Open();
    QTest::mouseClick(form->AnimSwitch, Qt::LeftButton);
    QVERIFY(!form->AnimSwitch->StateOn());
    form->AnimSwitch->setFocus();
    QTest::keyClick(form->AnimSwitch, Qt::Key_Space);
    QVERIFY(form->AnimSwitch->StateOn());
  }

  void progressBarRefusesAReversedRange() {
    Open();
    auto* bar = form->ProgressBar1;
    bar->SetMin(1);
    bar->SetMax(1);  // equal is accepted
    QCOMPARE(bar->maximum(), 1);
    bool refused = false;
    try {
      bar->SetMax(0);
    } catch (const samplegen::EInvalidOperation& e) {
      refused = QString::fromUtf8(e.what()) == QStringLiteral("TProgressBar property out of range");
    }
    QVERIFY(refused);
    QCOMPARE(bar->minimum(), 1);
    QCOMPARE(bar->maximum(), 1);
  }

  void completedRunFillsListingTextAndPicture() {
    Open();
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    QVERIFY(errors.empty());
    QVERIFY(form->HaveResult);
    QCOMPARE(CircleCount(), 10);
    QCOMPARE(form->TLpoints->count(), 10);
    QCOMPARE(form->TLpoints->item(0)->text(), QStringLiteral("0.000 0.000"));
    QVERIFY(form->CoordText.starts_with("0.000\t0.000\r\n"));
    QCOMPARE(std::count(form->CoordText.begin(), form->CoordText.end(), '\n'), 10);
    QCOMPARE(form->Scale, static_cast<double>(std::sqrt(10.0L) * 5 * 2.0 / 487));
    QCOMPARE(PicturePixel(251, 242), samplegen::clBlack);  // the origin's centre mark
    QCOMPARE(form->ProgressBar1->value(), 1);
    QVERIFY(CommandsEnabled());
    QCOMPARE(yields, 10);
  }

  void aRunUsesTheLimitedValueOfTheFieldItLeaves() {
    Open();
    Type(form->M, "7");
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    QCOMPARE(form->M->text(), QStringLiteral("5,00"));
    QCOMPARE(form->Scale, static_cast<double>(std::sqrt(10.0L) * 5 * 5.0 / 487));
  }

  void duringARunOnlyStopTheFieldsAndTheSwitchReact() {
    Open();
    bool checked = false;
    onYield = [&](int k) {
      if (k != 3) return;
      checked = true;
      QVERIFY(!form->Bgenerate->isEnabled());
      QVERIFY(!form->TrackBar1->isEnabled());
      QVERIFY(!form->Button1->isEnabled());
      QVERIFY(!form->Button2->isEnabled());
      QVERIFY(form->M->isEnabled() && form->N->isEnabled() && form->AnimSwitch->isEnabled());
      Type(form->N, "50");  // counts for the next run only
      QTest::mouseClick(form->Button2, Qt::LeftButton);  // ignored while disabled
      QTest::mouseClick(form->BStop, Qt::LeftButton);
    };
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    QVERIFY(checked);
    QVERIFY(messages.empty());
    QCOMPARE(CircleCount(), 3);  // the circle whose yield saw STOP is placed
    QVERIFY(!form->HaveResult);
    QCOMPARE(PicturePixel(0, 0), samplegen::clBlack);
    QCOMPARE(PicturePixel(100, 100), samplegen::clRed);
    QCOMPARE(form->TLpoints->count(), 0);
    QVERIFY(CommandsEnabled());
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QCOMPARE(messages.size(), 1u);
    QCOMPARE(messages[0].Text, QStringLiteral("Дык нечего!"));
    QCOMPARE(messages[0].Caption, QStringLiteral("samplegen"));
    QVERIFY(clip->Blocks.empty());
  }

  void stopWhileIdleDoesNotStopTheNextRun() {
    Open();
    QTest::mouseClick(form->BStop, Qt::LeftButton);
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    QVERIFY(form->HaveResult);
    QCOMPARE(CircleCount(), 10);
  }

  void textCommandBeforeAnyRunAnswersNothingToCopy() {
    Open();
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QCOMPARE(messages.size(), 1u);
    QCOMPARE(messages[0].Text, QStringLiteral("Дык нечего!"));
    QVERIFY(clip->Calls.empty());
  }

  void sampleSizeZeroShowsTheErrorBoxAndKeepsTheLastResult() {
    Open();
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    const std::string before = form->CoordText;
    const QImage picture = form->Picture.Image();
    Type(form->N, "0");
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    QCOMPARE(errors.size(), 1u);
    QCOMPARE(errors[0].Caption, static_cast<samplegen::TApplication*>(qApp)->Title());
    QCOMPARE(errors[0].Caption, QStringLiteral("form1_tests"));
    QCOMPARE(errors[0].Text, QStringLiteral("TProgressBar property out of range."));
    QVERIFY(CommandsEnabled());
    QCOMPARE(CircleCount(), 0);
    QVERIFY(form->HaveResult);
    QCOMPARE(form->TLpoints->count(), 10);
    QVERIFY(form->Picture.Image() == picture);
    // The text command still copies the completed run.
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QCOMPARE(clip->Blocks.size(), 1u);
    std::string expected = before;
    std::replace(expected.begin(), expected.end(), '.', ',');
    QCOMPARE(clip->Blocks[0].Bytes, QByteArray(expected.c_str(), qsizetype(expected.size() + 1)));
    // And a later run with N of at least 1 works.
    Type(form->N, "1");
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    QCOMPARE(errors.size(), 1u);
    QCOMPARE(CircleCount(), 1);
  }

  void switchOffDuringARunLeavesAWhitePictureAndAFullListing() {
    Open();
    onYield = [&](int k) {
      if (k == 2) QTest::mouseClick(form->AnimSwitch, Qt::LeftButton);
    };
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    QVERIFY(form->HaveResult);
    QCOMPARE(form->TLpoints->count(), 10);
    QCOMPARE(PicturePixel(251, 242), samplegen::clWhite);
    QCOMPARE(form->Picture.PenColor(), samplegen::clWhite);
    // The bitmap command does nothing while the switch is off.
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QVERIFY(clip->Calls.empty());
    QTest::mouseClick(form->AnimSwitch, Qt::LeftButton);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(clip->Blocks.size(), 1u);
    QCOMPARE(clip->Blocks[0].Format, samplegen::CF_BITMAP);
    QCOMPARE(clip->Blocks[0].Bitmap.size(), QSize(503, 487));
  }

  void closingDuringARunStopsItAndEmptiesTheList() {
    Open();
    onYield = [&](int k) {
      if (k == 4) form->close();
    };
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    QCOMPARE(yields, 4);
    QCOMPARE(CircleCount(), 1);  // placed after the close, at the origin
    QVERIFY(!form->HaveResult);
  }

  void errorBoxText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Cannot open clipboard" << "Cannot open clipboard.";
    QTest::newRow("full stop") << "Done." << "Done.";
    QTest::newRow("exclamation") << "Oops!" << "Oops!";
    QTest::newRow("parenthesis") << "(x)" << "(x)";
    QTest::newRow("empty") << "" << "";
  }
  void errorBoxText() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(samplegen::ErrorBoxText(message), shown);
  }

  void applicationTitle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/samplegen" << "samplegen";
    QTest::newRow("extension and case") << "C:/Tools/SAMPLEGEN.tar.EXE" << "Samplegen";
    QTest::newRow("relative") << "./MyApp" << "Myapp";
  }
  void applicationTitle() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(samplegen::ApplicationTitle(path), title);
  }
};

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  samplegen::TApplication app(argc, argv);
  Form1Test test;
  return QTest::qExec(&test, argc, argv);
}

#include "form1_test.moc"
