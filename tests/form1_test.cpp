// The main window on the offscreen platform: controls, commands and the
// error box, driven by keys, clicks and the run's yield hook.
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtTest>
#include <cmath>
#include <memory>

#include "output/platform_error.h"
#include "output/svg_drawing.h"
#include "support/circles_of.h"
#include "support/fake_clip.h"
#include "window/application.h"
#include "window/ui/form1.h"
#include "window/ui/invalid_operation.h"
#include "window/ui/message_box.h"
#include "window/ui/switch.h"

using samplegen::TForm1;
using samplegen::TSpinEdit;
using samplegen::testing_support::TFakeClip;

namespace {

// One box that would have been shown. The hooks record the caption and text here instead of
// opening a modal box, which would hold the test up until someone answered it.
struct TShown {
  QString Caption;
  QString Text;
};

}  // namespace

// QtTest calls init before and cleanup after each test function and data row, so a test starts
// without a form and builds one with Open. Helpers among the private slots take parameters or
// return a value, and QtTest runs neither kind as a test. The form's surroundings (clipboard,
// seed, yield, message box, save dialog) are replaced through TForm1Deps; error boxes come through
// the application's ShowError instead. Tests then act by key and mouse events and read the form's
// state and these records.
class Form1Test : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form;
  // Not owned: MakeClip hands the object itself over to its caller. Use it only between Open and
  // cleanup.
  TFakeClip* clip = nullptr;
  std::function<void(int)> onYield;  // called with the yield's ordinal in a run
  // Zeroed by init alone, so a second run in the same test counts on: after two runs of ten it
  // stands at 20.
  int yields = 0;
  // Boxes the form asked for through its ShowMessage dependency, in order; error boxes go to
  // errors, so a test can tell which way a text came.
  std::vector<TShown> messages;
  std::vector<TShown> errors;
  // The save dialog's answers, in turn, and the folders it was opened in.
  std::vector<samplegen::TSaveChoice> saveAnswers;
  // One entry for each time the dialog was asked for, including the times it was cancelled.
  QStringList saveFolders;
  std::unique_ptr<QTemporaryDir> saveDir;  // a new one for each test

  // Builds and shows the form with the given decimal separator. The wait matters because keyboard
  // focus, on which many tests depend, needs an active window. A QVERIFY that fails here leaves
  // this helper only, not the test that called it.
  void Open(const QString& separator = QStringLiteral(",")) {
    samplegen::TForm1Deps deps;
    deps.DecimalSeparator = separator;
    deps.Title = QStringLiteral("samplegen");
    // A constant seed, so that the samples do not change from one execution of the tests to the
    // next.
    deps.Seed = [] { return 4242u; };
    deps.MakeClip = [this] {
      auto c = std::make_unique<TFakeClip>();
      // The raw pointer has to be taken before the return moves the unique_ptr away.
      clip = c.get();
      return c;
    };
    deps.Yield = [this] {
      // Counted before the hook is called, so the hook sees 1 at the first yield.
      ++yields;
      if (onYield) onYield(yields);
    };
    deps.ShowMessage = [this](const QString& c, const QString& t) { messages.push_back({c, t}); };
    deps.AskSavePath = [this](const QString&, const QStringList&, const QString& folder) {
      // The folder is noted before the answer is looked up, so a cancelled dialog leaves its trace
      // too.
      saveFolders << folder;
      // With no answer left, a default TSaveChoice stands for a cancelled dialog.
      if (saveAnswers.empty()) return samplegen::TSaveChoice{};
      // A copy, not a reference: the erase below would leave a reference to the front element
      // dangling.
      const samplegen::TSaveChoice answer = saveAnswers.front();
      saveAnswers.erase(saveAnswers.begin());
      return answer;
    };
    form = std::make_unique<TForm1>(std::move(deps));
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
  }

  // The line edit inside the spin box, for selecting the text directly. Null if the field has no
  // such child.
  static QLineEdit* EditOf(TSpinEdit* field) { return field->findChild<QLineEdit*>(); }

  // One key event with the given text, as a keyboard or input method sends it.
  static void SendText(QWidget* w, const QString& text, Qt::Key key = Qt::Key_unknown,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The whole string travels in one press, unlike keyClicks, which sends a press for each
    // character. Tests of multi-character input depend on that difference.
    QTest::sendKeyEvent(QTest::Click, w, key, text, modifiers);
  }

  // Replaces the field's text as a user would: select all, Delete, then one key at a time, so each
  // character passes the field's input filter. An empty text just clears the field. The focus
  // stays in the field, so a value out of range is not yet limited when this returns.
  void Type(TSpinEdit* field, const QString& text) {
    field->setFocus();
    EditOf(field)->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
  }

  // Counts the circles the sampler holds now, which after a stopped run is the part placed so far,
  // not the last complete result.
  int CircleCount() {
    return static_cast<int>(
        samplegen::testing_support::CirclesOf(form->Sampler().CircleList).size());
  }

  // True when the four commands are all enabled. False means that at least one is disabled, so a
  // test that needs all four off has to check them one by one.
  bool CommandsEnabled() {
    return form->Bgenerate->isEnabled() && form->TrackBar1->isEnabled() &&
           form->Button1->isEnabled() && form->Button2->isEnabled();
  }

  // Coordinates are in the picture's own pixels, not the widget's. Alpha is forced to full, so a
  // comparison with a colour constant rests on red, green and blue alone.
  QRgb PicturePixel(int x, int y) { return form->Picture().Image().pixel(x, y) | 0xFF000000u; }

  // What each caption stands on, and the rectangle its text has there.
  static QRect CaptionArea(QWidget* w) {
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
      QStyleOptionGroupBox option;
      option.initFrom(box);
      option.text = box->title();
      // The style works out the label's rectangle from the option's text and sub-controls, so both
      // must be filled in before it is asked.
      option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
      return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                          box);
    }
    if (auto* sw = qobject_cast<samplegen::TSwitch*>(w)) return sw->CaptionRect();
    if (auto* button = qobject_cast<QPushButton*>(w)) {
      QStyleOptionButton option;
      option.initFrom(button);
      return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    // Plain labels end up here; their text has the whole contents rectangle.
    return w->contentsRect();
  }
  // A group box keeps its caption as a title, the others as text. The last cast is not checked, so
  // the widget must be a group box, a button or a label.
  static QString Caption(QWidget* w) {
    if (auto* box = qobject_cast<QGroupBox*>(w)) return box->title();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    return qobject_cast<QLabel*>(w)->text();
  }

 private slots:
  void init() {
    // The cast holds because main creates a TApplication before the tests run.
    auto* app = static_cast<samplegen::TApplication*>(qApp);
    // The application outlives the single tests, so its hook is set here rather than in Open, and
    // works for tests that open no form.
    app->ShowError = [this](const QString& c, const QString& t) { errors.push_back({c, t}); };
    messages.clear();
    errors.clear();
    // Hooks capture locals of the test that set them by reference. One left over would reach into
    // a finished function at the next run's first yield.
    onYield = nullptr;
    yields = 0;
    saveAnswers.clear();
    saveFolders.clear();
    // Assigning the new directory destroys the previous QTemporaryDir, which removes its files. No
    // test sees what another saved.
    saveDir = std::make_unique<QTemporaryDir>();
    QVERIFY(saveDir->isValid());
  }

  // Builds a path inside the test's directory; nothing is created there.
  QString SavePath(const QString& name) const { return saveDir->filePath(name); }
  QString SaveFolder() const { return saveDir->path(); }
  // Gives an empty array for a file that cannot be opened as well as for an empty one. Where the
  // difference matters, check that the file exists.
  static QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The entries of the context menu a control opens, read off the popup.
  static QList<QAction*> MenuOf(QWidget* control, const std::function<void()>& open) {
    QList<QAction*> actions;
    // Queued before the menu opens, because open() does not come back until the popup is closed.
    // The timer fires inside the menu's own event loop, copies the actions and closes the popup,
    // which lets open() return. The lambda writes to a local by reference, so open must keep to
    // this and not return early.
    QTimer::singleShot(0, [&] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        actions = popup->actions();
        popup->close();
      }
    });
    open();
    (void)control;
    // Empty if no popup came up. The callers read the actions after the popup has closed, so the
    // actions must outlive it.
    return actions;
  }
  // Destroys the form after a test, failed or not, before init prepares the next one. The saved
  // files stay until that init.
  void cleanup() { form.reset(); }

  // The same start values written with three separators. The third is not an ASCII character, so
  // it takes more than one byte in UTF-8.
  void startState_data() {
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("variance");
    QTest::newRow("decimal comma") << ","
                                   << "2,00"
                                   << "0,50";
    QTest::newRow("decimal point") << "."
                                   << "2.00"
                                   << "0.50";
    QTest::newRow("arabic separator") << "٫"
                                      << "2٫00"
                                      << "0٫50";
  }
  // Checks the text and the value of a field separately: the text follows the separator, while
  // Value() must give 2.0 and 0.5 in all three rows.
  void startState() {
    QFETCH(QString, separator);
    QFETCH(QString, mean);
    QFETCH(QString, variance);
    Open(separator);
    QCOMPARE(form->windowTitle(), QStringLiteral("Генератор случайных выборок"));
    QCOMPARE(form->size(), QSize(726, 493));
    QCOMPARE(form->M->text(), mean);
    QCOMPARE(form->sigma2->text(), variance);
    // N holds whole numbers, so its text is the same whatever the separator.
    QCOMPARE(form->N->text(), QStringLiteral("10"));
    QCOMPARE(form->M->Value(), 2.0);
    QCOMPARE(form->sigma2->Value(), 0.5);
    QCOMPARE(form->TrackBar1->value(), 3);
    QVERIFY(form->AnimSwitch->StateOn());
    QCOMPARE(form->TLpoints->count(), 0);
    QVERIFY(!form->Picture().Exists());
    QCOMPARE(form->ProgressBar1->value(), 0);
    // Other tests build on this size: the scale divides by the height 487, and the origin's mark
    // lies near the middle, at 251, 242.
    QCOMPARE(form->Image1->size(), QSize(503, 487));
    QVERIFY(form->M->hasFocus());
    QVERIFY(!form->HaveResult());
    QVERIFY(CommandsEnabled());
  }

  // Walks the whole Tab circle. M has the focus at the start, so the list begins with the control
  // after it and ends with M again, which shows that the circle closes.
  void keyboardOrder() {
    Open();
    const QList<QWidget*> expected = {
        form->sigma2,    form->N,       form->AnimSwitch, form->TLpoints, form->Bgenerate,
        form->TrackBar1, form->Button2, form->Button1,    form->BStop,    form->M};
    for (QWidget* w : expected) {
      // Sent to whatever has the focus now, so each step starts where the last one ended. After
      // one wrong stop the comparison ends the test.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      // Names are compared instead of pointers, so a failure message says which control got the
      // focus.
      QCOMPARE(QApplication::focusWidget()->objectName(), w->objectName());
    }
  }

  // Three outcomes are told apart. A number out of range is replaced by the limit, written in the
  // field's format; a number within range keeps the text as typed; a text that is no number stays,
  // while Value() gives the minimum.
  void typingAndLeaving_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownAfterTab");
    QTest::addColumn<double>("value");
    // 0 is below M's minimum of 0.01, so the field shows the limit with two decimals.
    QTest::newRow("M below range is limited") << "M"
                                              << "0"
                                              << "0,01" << 0.01;
    QTest::newRow("N negative is limited") << "N"
                                           << "-3"
                                           << "0" << 0.0;
    // Stays 1,5 and does not become 1,50: leaving the field reformats only what it had to limit.
    QTest::newRow("M within range stays as typed") << "M"
                                                   << "1,5"
                                                   << "1,5" << 1.5;
    QTest::newRow("M above range") << "M"
                                   << "7"
                                   << "5,00" << 5.0;
    // The letter, the point and the comma are dropped one by one as they arrive, which leaves 1
    // and 2.
    QTest::newRow("N drops letters and separators") << "N"
                                                    << "1a.,2"
                                                    << "12" << 12.0;
    // The second comma is dropped but the 2 after it still goes in, so the digits close up to
    // 1,52.
    QTest::newRow("M drops a second separator") << "M"
                                                << "1,5,2"
                                                << "1,52" << 1.52;
    QTest::newRow("M drops a second exponent") << "M"
                                               << "1e0E"
                                               << "1e0" << 1.0;
    // The exponent counts: 3e1 is 30, above the maximum of 5.
    QTest::newRow("M with exponent limited") << "M"
                                             << "3e1"
                                             << "5,00" << 5.0;
    QTest::newRow("N empty stays empty, reads 0") << "N"
                                                  << ""
                                                  << "" << 0.0;
    QTest::newRow("M empty stays empty, reads min") << "M"
                                                    << ""
                                                    << "" << 0.01;
    // A sign may begin a number, so the filter lets it in, but alone it is none. The text stays
    // and the value falls back to 0.01.
    QTest::newRow("M lone sign reads min") << "M"
                                           << "-"
                                           << "-" << 0.01;
  }
  void typingAndLeaving() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shownAfterTab);
    QFETCH(double, value);
    Open();
    // Looked up by object name, so the field column must hold the exact name; a misspelt one gives
    // a null pointer.
    auto* f = form->findChild<TSpinEdit*>(field);
    Type(f, typed);
    // Leaving the field is what applies the limits, so the text and the value are read after this
    // key.
    QTest::keyClick(f, Qt::Key_Tab);
    QVERIFY(!f->hasFocus());
    QCOMPARE(f->text(), shownAfterTab);
    QCOMPARE(f->Value(), value);
  }

  // At a limit the step changes nothing; elsewhere it adds or takes away one step, 0.01 for M and
  // 1 for N.
  void stepping_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("start");
    // Keys are stored as int and cast back in the test.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Up on N at 80") << "N"
                                   << "80" << int(Qt::Key_Up) << "80";
    QTest::newRow("Down on N at 0") << "N"
                                    << "0" << int(Qt::Key_Down) << "0";
    QTest::newRow("Up on M at 5,00") << "M"
                                     << "5,00" << int(Qt::Key_Up) << "5,00";
    QTest::newRow("Down on sigma2 at 0,00") << "sigma2"
                                            << "0,00" << int(Qt::Key_Down) << "0,00";
    // 1,5 plus 0,01 gives 1,51: the stepped value is written with two decimals even though the
    // typed one had a single decimal.
    QTest::newRow("Up on M reformats") << "M"
                                       << "1,5" << int(Qt::Key_Up) << "1,51";
    QTest::newRow("Down on N") << "N"
                               << "10" << int(Qt::Key_Down) << "9";
  }
  void stepping() {
    QFETCH(QString, field);
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(QString, shown);
    Open();
    auto* f = form->findChild<TSpinEdit*>(field);
    Type(f, start);
    // No Tab follows, so the text seen is what the step itself wrote.
    QTest::keyClick(f, Qt::Key(key));
    QCOMPARE(f->text(), shown);
  }

  // The filter judges typed characters, not pasted text. The word therefore goes in and stays even
  // after the field is left, and only the value falls back to M's minimum.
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

  // Checks that the scroll range follows the widest line and that clearing takes back both the
  // range and the position.
  void listKeepsItsHorizontalRangeAtTheWidestLine() {
    Open();
    auto* list = form->TLpoints;
    list->AddLine(QStringLiteral("0.000 0.000"));
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    const QString wide(60, QLatin1Char('8'));
    list->AddLine(wide);
    // The extent is the width of the widest line plus that of one x as a margin.
    const int extent = list->fontMetrics().horizontalAdvance(wide) +
                       list->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    QCOMPARE(list->HorizontalExtent(), extent);
    // A scroll bar's maximum is what does not fit into the viewport, not the full extent.
    QCOMPARE(list->horizontalScrollBar()->maximum(), extent - list->viewport()->width());
    // Scrolled away from 0 first; otherwise the position checked after the clearing would prove
    // nothing.
    list->horizontalScrollBar()->setValue(20);
    list->ClearLines();
    QCOMPARE(list->count(), 0);
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(list->horizontalScrollBar()->value(), 0);
  }

  // Follows one switch, on at the start: off by the click, on by the press, unchanged by the
  // release and by the right button, off by the next click, on by the space bar. Each check builds
  // on the state the one before left.
  void switchFlipsOnClickAndSpace() {
    Open();
    QTest::mouseClick(form->AnimSwitch, Qt::LeftButton);
    QVERIFY(!form->AnimSwitch->StateOn());
    // The press flips it, whether the button then comes up on it or, the
    // mouse dragged away, outside it.
    QTest::mousePress(form->AnimSwitch, Qt::LeftButton);
    QVERIFY(form->AnimSwitch->StateOn());
    // The point is relative to the switch, so it lies above and to the left of it.
    QTest::mouseRelease(form->AnimSwitch, Qt::LeftButton, {}, QPoint(-30, -30));
    QVERIFY(form->AnimSwitch->StateOn());
    QTest::mousePress(form->AnimSwitch, Qt::RightButton);
    QTest::mouseRelease(form->AnimSwitch, Qt::RightButton);
    QVERIFY(form->AnimSwitch->StateOn());
    QTest::mouseClick(form->AnimSwitch, Qt::LeftButton);
    QVERIFY(!form->AnimSwitch->StateOn());
    form->AnimSwitch->setFocus();
    QTest::keyClick(form->AnimSwitch, Qt::Key_Space);
    QVERIFY(form->AnimSwitch->StateOn());
  }

  void progressBarRefusesAReversedRange() {
    Open();
    auto* bar = form->ProgressBar1;
    // Raising the minimum first is what makes the later maximum of 0 a reversed range.
    bar->SetMin(1);
    bar->SetMax(1);  // equal is accepted
    QCOMPARE(bar->maximum(), 1);
    // Set only if the right exception carries the right text, so no exception at all and a
    // different message both fail the check below.
    bool refused = false;
    try {
      bar->SetMax(0);
    } catch (const samplegen::EInvalidOperation& e) {
      // The exception's text has no full stop. The error box adds one, as the test with N at 0
      // expects.
      refused = QString::fromUtf8(e.what()) == QStringLiteral("TProgressBar property out of range");
    }
    QVERIFY(refused);
    // The refused call must leave the range as it was, 1 to 1.
    QCOMPARE(bar->minimum(), 1);
    QCOMPARE(bar->maximum(), 1);
  }

  // The reference run, with the start values M 2, sigma2 0.5 and N 10. Other tests measure their
  // own results against what is checked here.
  void completedRunFillsListingTextAndPicture() {
    Open();
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    QVERIFY(errors.empty());
    QVERIFY(form->HaveResult());
    QCOMPARE(CircleCount(), 10);
    QCOMPARE(form->TLpoints->count(), 10);
    QCOMPARE(form->TLpoints->item(0)->text(), QStringLiteral("0.000 0.000"));
    // The text kept inside uses a point and a tab, although the form was opened with a decimal
    // comma. The comma comes in when the text is copied.
    QVERIFY(form->CoordText().starts_with("0.000\t0.000\r\n"));
    // Ten line ends for ten points, so the last line is ended as well.
    QCOMPARE(std::count(form->CoordText().begin(), form->CoordText().end(), '\n'), 10);
    // The scale is the root of N times 5 times M, divided by the picture's height: 3.1623 * 5 * 2
    // / 487 is about 0.0649. It is worked out in long double and rounded to double once.
    QCOMPARE(form->Scale(), static_cast<double>(std::sqrt(10.0L) * 5 * 2.0 / 487));
    QCOMPARE(PicturePixel(251, 242), samplegen::clBlack);  // the origin's centre mark
    QCOMPARE(form->ProgressBar1->value(), 1);
    QVERIFY(CommandsEnabled());
    // One yield for each circle. The tests that act at the k-th yield count on this.
    QCOMPARE(yields, 10);
  }

  // The click comes while 7 is still in the field. The field must be left, and so limited to 5,
  // before the run reads it: the expected scale is 3.1623 * 5 * 5 / 487, about 0.1623, not the one
  // for 7.
  void aRunUsesTheLimitedValueOfTheFieldItLeaves() {
    Open();
    Type(form->M, "7");
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    QCOMPARE(form->M->text(), QStringLiteral("5,00"));
    QCOMPARE(form->Scale(), static_cast<double>(std::sqrt(10.0L) * 5 * 5.0 / 487));
  }

  void duringARunOnlyStopTheFieldsAndTheSwitchReact() {
    Open();
    // A hook that never ran would check nothing, so the flag proves that the third yield came. A
    // QVERIFY that fails in the hook leaves only the hook.
    bool checked = false;
    onYield = [&](int k) {
      if (k != 3) return;
      checked = true;
      QVERIFY(!form->Bgenerate->isEnabled());
      QVERIFY(!form->TrackBar1->isEnabled());
      QVERIFY(!form->Button1->isEnabled());
      QVERIFY(!form->Button2->isEnabled());
      QVERIFY(form->M->isEnabled() && form->N->isEnabled() && form->AnimSwitch->isEnabled());
      Type(form->N, "50");                               // counts for the next run only
      QTest::mouseClick(form->Button2, Qt::LeftButton);  // ignored while disabled
      QTest::mouseClick(form->BStop, Qt::LeftButton);
    };
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    QVERIFY(checked);
    // The click on the disabled Button2 during the run would have left a message here.
    QVERIFY(messages.empty());
    QCOMPARE(CircleCount(), 3);  // the circle whose yield saw STOP is placed
    QVERIFY(!form->HaveResult());
    // A stopped run shows a red field with a black frame, so the corner is black and a point
    // inside is red.
    QCOMPARE(PicturePixel(0, 0), samplegen::clBlack);
    QCOMPARE(PicturePixel(100, 100), samplegen::clRed);
    QCOMPARE(form->TLpoints->count(), 0);
    QVERIFY(CommandsEnabled());
    // The stopped run left no result, so the text command has nothing to copy and says so, which
    // also shows that the button works again.
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QCOMPARE(messages.size(), 1u);
    QCOMPARE(messages[0].Text, QStringLiteral("Дык нечего!"));
    QCOMPARE(messages[0].Caption, QStringLiteral("samplegen"));
    QVERIFY(clip->Blocks.empty());
  }

  // A click on STOP with no run going must leave no request behind that ends the next run at its
  // first circle.
  void stopWhileIdleDoesNotStopTheNextRun() {
    Open();
    QTest::mouseClick(form->BStop, Qt::LeftButton);
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    QVERIFY(form->HaveResult());
    QCOMPARE(CircleCount(), 10);
  }

  void textCommandBeforeAnyRunAnswersNothingToCopy() {
    Open();
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QCOMPARE(messages.size(), 1u);
    QCOMPARE(messages[0].Text, QStringLiteral("Дык нечего!"));
    // Calls is checked, not just Blocks: the command must not touch the clipboard at all when
    // there is nothing to copy.
    QVERIFY(clip->Calls.empty());
  }

  // N at 0 makes the progress bar refuse its range. The exception passes out of the click and
  // arrives at the application's error hook, so the test looks in errors and not in messages.
  void sampleSizeZeroShowsTheErrorBoxAndKeepsTheLastResult() {
    Open();
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    // Copies, since the form's own text and picture may change in the failed run.
    const std::string before = form->CoordText();
    const QImage picture = form->Picture().Image();
    Type(form->N, "0");
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    QCOMPARE(errors.size(), 1u);
    QCOMPARE(errors[0].Caption, static_cast<samplegen::TApplication*>(qApp)->Title());
    // The error box carries the application's title, here that of the test program, while message
    // boxes carry the title given in Open.
    QCOMPARE(errors[0].Caption, QStringLiteral("form1_tests"));
    QCOMPARE(errors[0].Text, QStringLiteral("TProgressBar property out of range."));
    QVERIFY(CommandsEnabled());
    // The failed run has already emptied the circles, but the listing, the text and the picture
    // still belong to the last completed run.
    QCOMPARE(CircleCount(), 0);
    QVERIFY(form->HaveResult());
    QCOMPARE(form->TLpoints->count(), 10);
    QVERIFY(form->Picture().Image() == picture);
    // The text command still copies the completed run.
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QCOMPARE(clip->Blocks.size(), 1u);
    std::string expected = before;
    // The copied text has the separator the form was opened with, a comma here, in place of each
    // point.
    std::replace(expected.begin(), expected.end(), '.', ',');
    // One byte longer than the text: the clipboard block includes the terminating zero.
    QCOMPARE(clip->Blocks[0].Bytes, QByteArray(expected.c_str(), qsizetype(expected.size() + 1)));
    // And a later run with N of at least 1 works.
    Type(form->N, "1");
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    // Still the one error from before, so the new run added none.
    QCOMPARE(errors.size(), 1u);
    QCOMPARE(CircleCount(), 1);
  }

  void switchOffDuringARunLeavesAWhitePictureAndAFullListing() {
    Open();
    onYield = [&](int k) {
      // The second yield falls in the middle of the run, so circles are placed both before and
      // after the switch goes off.
      if (k == 2) QTest::mouseClick(form->AnimSwitch, Qt::LeftButton);
    };
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    QVERIFY(form->HaveResult());
    QCOMPARE(form->TLpoints->count(), 10);
    // In a run with the switch on, this pixel is black from the origin's mark.
    QCOMPARE(PicturePixel(251, 242), samplegen::clWhite);
    QCOMPARE(form->Picture().PenColor(), samplegen::clWhite);
    // The bitmap command does nothing while the switch is off.
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QVERIFY(clip->Calls.empty());
    // On again: now the same command copies the picture, and the single block shows that the first
    // click added nothing.
    QTest::mouseClick(form->AnimSwitch, Qt::LeftButton);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(clip->Blocks.size(), 1u);
    QCOMPARE(clip->Blocks[0].Format, samplegen::CF_BITMAP);
    QCOMPARE(clip->Blocks[0].Bitmap.size(), QSize(503, 487));
  }

  void closingDuringARunStopsItAndEmptiesTheList() {
    Open();
    onYield = [&](int k) {
      // Closing hides the form but does not destroy it, so the state can still be read below;
      // cleanup deletes it.
      if (k == 4) form->close();
    };
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    // The run ends at the yield in which the form was closed, with no fifth one.
    QCOMPARE(yields, 4);
    QCOMPARE(CircleCount(), 1);  // placed after the close, at the origin
    QVERIFY(!form->HaveResult());
  }

  // Whatever modifier is held and however many characters a key gives,
  // every character is judged; one that cannot make up a number drops the
  // whole event.
  void typedTextIsJudgedWholeWhateverTheModifiers_data() {
    // The field holds 3 before the event, so 3 in the last column means that the event was
    // dropped.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Alt+letter") << "x" << int(Qt::Key_X) << int(Qt::AltModifier) << "3";
    QTest::newRow("Ctrl+letter") << "b" << int(Qt::Key_B) << int(Qt::ControlModifier) << "3";
    QTest::newRow("Meta+letter") << "n" << int(Qt::Key_N) << int(Qt::MetaModifier) << "3";
    QTest::newRow("soft hyphen") << "\u00AD" << int(Qt::Key_unknown) << 0 << "3";
    QTest::newRow("zero width space") << "\u200B" << int(Qt::Key_unknown) << 0 << "3";
    QTest::newRow("left-to-right mark") << "\u200E" << int(Qt::Key_unknown) << 0 << "3";
    // One character to the user but two UTF-16 units in the string, and neither may slip in.
    QTest::newRow("emoji, a surrogate pair") << "\U0001F600" << int(Qt::Key_unknown) << 0 << "3";
    QTest::newRow("two letters") << "ab" << int(Qt::Key_unknown) << 0 << "3";
    // The 4 alone would be accepted. The field stays at 3 and does not become 34, because the x
    // spoils the event.
    QTest::newRow("a digit and a letter") << "4x" << int(Qt::Key_unknown) << 0 << "3";
    // 345 is far above M's maximum but may stand while the field has the focus; limits wait until
    // it is left.
    QTest::newRow("two digits go in") << "45" << int(Qt::Key_unknown) << 0 << "345";
    QTest::newRow("digit and separator go in") << ",5" << int(Qt::Key_unknown) << 0 << "3,5";
  }
  void typedTextIsJudgedWholeWhateverTheModifiers() {
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, shown);
    Open();
    Type(form->M, "3");
    SendText(form->M, text, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(form->M->text(), shown);
  }

  // The filter must let the editing shortcuts through. The steps are a chain: cut empties the
  // field, undo brings 3,5 back, redo empties it again, and paste takes the text that cut put on
  // the clipboard.
  void standardEditingKeysStillWork() {
    Open();
    Type(form->M, "3,5");
    // Takes the platform's own key binding for the action rather than a fixed key.
    const auto press = [&](QKeySequence::StandardKey k) { QTest::keySequence(form->M, k); };
    press(QKeySequence::SelectAll);
    press(QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("3,5"));
    press(QKeySequence::Cut);
    QCOMPARE(form->M->text(), QString());
    press(QKeySequence::Undo);
    QCOMPARE(form->M->text(), QStringLiteral("3,5"));
    press(QKeySequence::Redo);
    QCOMPARE(form->M->text(), QString());
    press(QKeySequence::Paste);
    QCOMPARE(form->M->text(), QStringLiteral("3,5"));
    QTest::keyClick(form->M, Qt::Key_Backspace);
    QCOMPARE(form->M->text(), QStringLiteral("3,"));
  }

  // The fields read the locale's separator back, also one outside Latin-1.
  void aRunReadsTheLocalesSeparator_data() {
    QTest::addColumn<QString>("separator");
    QTest::newRow("decimal comma") << ",";
    QTest::newRow("decimal point") << ".";
    QTest::newRow("arabic separator") << "\u066B";
  }
  void aRunReadsTheLocalesSeparator() {
    QFETCH(QString, separator);
    Open(separator);
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    // The scale comes out right only if the start value 2 was read with this separator.
    QCOMPARE(form->Scale(), static_cast<double>(std::sqrt(10.0L) * 5 * 2.0 / 487));
    // Typed key by key: 1, the separator, 5.
    Type(form->M, "");
    // Sent as text events instead of through Type, since keyClicks works with Latin-1 characters
    // and the arabic separator is not one.
    for (const QString& key : {QStringLiteral("1"), separator, QStringLiteral("5")}) {
      SendText(form->M, key);
    }
    QCOMPARE(form->M->text(), QStringLiteral("1") + separator + QStringLiteral("5"));
    SendText(form->M, separator);  // a second one is dropped
    QCOMPARE(form->M->text(), QStringLiteral("1") + separator + QStringLiteral("5"));
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    QCOMPARE(form->M->Value(), 1.5);
    // With M at 1.5 the scale is 3.1623 * 5 * 1.5 / 487, about 0.0487.
    QCOMPARE(form->Scale(), static_cast<double>(std::sqrt(10.0L) * 5 * 1.5 / 487));
  }

  // Disabling "Сгенерить!" for a run moves the focus to STOP, at once and
  // through no other control; it comes back when the run ends, unless the
  // user moved it meanwhile.
  void focusAfterARun_data() {
    // The first column picks how the run is started and whether the hook moves the focus; the
    // second names the control that must have it afterwards.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("focusAfter");
    QTest::newRow("mouse click") << "click"
                                 << "Bgenerate";
    QTest::newRow("space") << "space"
                           << "Bgenerate";
    QTest::newRow("enter") << "enter"
                           << "Bgenerate";
    QTest::newRow("moved to N during the run") << "move"
                                               << "N";
  }
  void focusAfterARun() {
    QFETCH(QString, how);
    QFETCH(QString, focusAfter);
    Open();
    // Collects each control that gains the focus, so one that held it just for a moment is seen
    // too.
    QStringList focusedOnTheWay;
    const QMetaObject::Connection watch =
        connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
          if (now != nullptr) focusedOnTheWay << now->objectName();
        });
    QString focusDuring;
    onYield = [&](int k) {
      if (k != 2) return;
      focusDuring = QApplication::focusWidget()->objectName();
      // The user's move to N during the run must win over the return to the start button.
      if (how == "move") form->N->setFocus(Qt::MouseFocusReason);
    };
    if (how == "click" || how == "move") {
      QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    } else {
      // A mouse click brings the focus with it; a key needs the button focused beforehand.
      form->Bgenerate->setFocus(Qt::TabFocusReason);
      QTest::keyClick(form->Bgenerate, how == "space" ? Qt::Key_Space : Qt::Key_Return);
    }
    QCOMPARE(yields, 10);
    // The connection hangs on the application, which outlives this function, and its lambda writes
    // to a local, so it is cut here.
    disconnect(watch);
    QCOMPARE(focusDuring, QStringLiteral("BStop"));
    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    // These three lie between the start button and STOP in the Tab order. Disabling a focused
    // control makes Qt pass the focus along that order, which would stop at them unless the focus
    // is moved to STOP first.
    for (const char* skipped : {"TrackBar1", "Button1", "Button2"}) {
      QVERIFY2(!focusedOnTheWay.contains(skipped), qPrintable(focusedOnTheWay.join(", ")));
    }
    // In the remaining row the focus is in N, where a space starts nothing.
    if (focusAfter != "Bgenerate") return;
    // Space now runs again rather than pressing STOP.
    onYield = nullptr;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Ten more yields mean a second full run; with the focus left on STOP the count would still be
    // 10.
    QCOMPARE(yields, 20);
    QVERIFY(form->HaveResult());
  }

  // Every caption fits its control, every control its parent, and no
  // control touches its neighbour on the right.
  void captionsFitTheLayout() {
    Open();
    const QList<QWidget*> captioned = {form->Label1,    form->Label2,     form->Label3,
                                       form->Label4,    form->Label5,     form->Label6,
                                       form->GroupBox1, form->AnimSwitch, form->Bgenerate,
                                       form->BStop,     form->Button1,    form->Button2};
    for (QWidget* w : captioned) {
      const QString name = w->objectName();
      const int textWidth = w->fontMetrics().horizontalAdvance(Caption(w));
      QVERIFY2(textWidth <= CaptionArea(w).width(),
               qPrintable(name + ": text " + QString::number(textWidth) + " px in " +
                          QString::number(CaptionArea(w).width())));
      QWidget* parent = w->parentWidget();
      QVERIFY2(parent->contentsRect().contains(w->geometry()),
               qPrintable(name + " leaves its parent"));
      // Direct children only: their geometries share the parent's coordinates and can be compared.
      for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect a = w->geometry(), b = other->geometry();
        // Two controls are in one row if their vertical ranges overlap by at least one pixel,
        // whether or not their tops are level.
        const bool sameRow = a.top() <= b.bottom() && b.top() <= a.bottom();
        // Controls that begin further left are passed over here; the gap is measured to the right
        // only.
        if (other == w || !sameRow || b.left() < a.left()) continue;
        // QRect's right() is the last column inside, so 1 is added. A control 20 wide at 10 ends
        // at 29: a neighbour at 30 gives a gap of 0 and fails, one at 31 gives 1 and passes.
        QVERIFY2(b.left() - (a.right() + 1) >= 1,
                 qPrintable(name + " touches " + other->objectName()));
      }
    }
  }

  void fieldsSpeakToAssistiveTechnology() {
    Open();
    // A field with its label and what its accessible interface must report.
    struct TField {
      QLabel* Label;
      TSpinEdit* Field;
      double Value, Min, Max, Step;
    };
    for (const TField& f : {TField{form->Label1, form->M, 2.0, 0.01, 5.0, 0.01},
                            TField{form->Label2, form->sigma2, 0.5, 0.0, 5.0, 0.01},
                            TField{form->Label3, form->N, 10.0, 0.0, 80.0, 1.0}}) {
      // The buddy link is what gives a field its accessible name; without it the name check below
      // would fail.
      QCOMPARE(f.Label->buddy(), f.Field);
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f.Field);
      QVERIFY(a != nullptr);
      QCOMPARE(a->text(QAccessible::Name), f.Label->text());
      QAccessibleValueInterface* v = a->valueInterface();
      QVERIFY2(v != nullptr, qPrintable(f.Field->objectName()));
      QCOMPARE(v->currentValue().toDouble(), f.Value);
      QCOMPARE(v->minimumValue().toDouble(), f.Min);
      QCOMPARE(v->maximumValue().toDouble(), f.Max);
      QCOMPARE(v->minimumStepSize().toDouble(), f.Step);
    }
    // The field is not left here: the accessible value has to follow the typing.
    Type(form->M, "1,5");
    QCOMPARE(
        QAccessible::queryAccessibleInterface(form->M)->valueInterface()->currentValue().toDouble(),
        1.5);
    const QList<QPair<QWidget*, QString>> named = {
        {form->TLpoints, QStringLiteral("Координаты точек")},
        {form->ProgressBar1, QStringLiteral("Ход генерации")},
        {form->Image1, QStringLiteral("Картинка")},
        {form->TrackBar1, QStringLiteral("Точность")}};
    for (const auto& [widget, name] : named) {
      QCOMPARE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name), name);
    }
  }

  // Run on its own under QT_SCALE_FACTOR=2 (a ctest of its own): the picture
  // is made and copied in device pixels.
  void pictureInDevicePixels() {
    Open();
    // The other ratios are skipped, since the pixel positions below hold for a ratio of 2 alone.
    if (form->devicePixelRatioF() != 2.0)
      QSKIP("needs a device pixel ratio of 2 (QT_SCALE_FACTOR=2)");
    // The widget keeps its logical size; the picture has twice that in each direction.
    QCOMPARE(form->Image1->size(), QSize(503, 487));
    QCOMPARE(form->PictureSize(), QSize(1006, 974));
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    QCOMPARE(form->Picture().Image().size(), QSize(1006, 974));
    // Dividing by 974 instead of 487 halves the scale, to about 0.0325, so the drawing keeps its
    // size on the screen at twice the detail.
    QCOMPARE(form->Scale(), static_cast<double>(std::sqrt(10.0L) * 5 * 2.0 / 974));
    // The origin's mark: a black outline of four by four device pixels
    // around the centre, 503, 487, white inside.
    for (int i = 501; i <= 504; ++i) {
      QCOMPARE(PicturePixel(i, 485), samplegen::clBlack);
      QCOMPARE(PicturePixel(i, 488), samplegen::clBlack);
      // With i from 501 to 504, i - 16 runs from 485 to 488, so one loop covers both horizontal
      // and both vertical sides of the mark.
      QCOMPARE(PicturePixel(501, i - 16), samplegen::clBlack);
      QCOMPARE(PicturePixel(504, i - 16), samplegen::clBlack);
    }
    QCOMPARE(PicturePixel(503, 487), samplegen::clWhite);
    // The pixels just left and right of the mark's corners are not black, so it is no wider than
    // four.
    QVERIFY(PicturePixel(500, 485) != samplegen::clBlack);
    QVERIFY(PicturePixel(505, 485) != samplegen::clBlack);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(clip->Blocks.size(), 1u);
    QCOMPARE(clip->Blocks[0].Bitmap.size(), QSize(1006, 974));
    // Shown one picture pixel per screen pixel.
    const QImage shown = form->Image1->grab().toImage();
    QCOMPARE(shown.size(), QSize(1006, 974));
    // Points on the outline, inside it and just beside it: smoothing or a shift by one pixel would
    // change at least one of them.
    for (const QPoint at :
         {QPoint(501, 485), QPoint(503, 487), QPoint(505, 485), QPoint(504, 488)}) {
      QCOMPARE(shown.pixel(at) | 0xFF000000u, PicturePixel(at.x(), at.y()));
    }
  }

  // Both menus, by mouse and by keyboard, each with its one entry; the
  // coordinates' only after a completed run, as "Дык нечего!" says.
  void contextMenusOfferTheSaveEntries() {
    Open();
    // Joins the entries into one string and marks disabled ones, so a comparison covers their
    // number, order, text and state.
    auto entries = [](const QList<QAction*>& actions) {
      QStringList texts;
      for (QAction* a : actions) texts << a->text() + (a->isEnabled() ? "" : " (off)");
      return texts.join("|");
    };
    // Emits the signal a right click leads to, at a point inside the control. It returns a
    // function because MenuOf must set its timer before the menu opens.
    auto mouse = [](QWidget* w) { return [w] { emit w->customContextMenuRequested({5, 5}); }; };
    QCOMPARE(entries(MenuOf(form->Image1, mouse(form->Image1))),
             QStringLiteral("Сохранить картинку…"));
    QCOMPARE(entries(MenuOf(form->TLpoints, mouse(form->TLpoints))),
             QStringLiteral("Сохранить координаты… (off)"));
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    form->TLpoints->setFocus();
    QCOMPARE(
        entries(MenuOf(form->TLpoints,
                       [&] { QTest::keyClick(form->TLpoints, Qt::Key_F10, Qt::ShiftModifier); })),
        QStringLiteral("Сохранить координаты…"));
    QCOMPARE(
        entries(MenuOf(form->TLpoints, [&] { QTest::keyClick(form->TLpoints, Qt::Key_Menu); })),
        QStringLiteral("Сохранить координаты…"));
    // The button that copies the picture offers the picture's menu as well.
    form->Button1->setFocus();
    QCOMPARE(entries(MenuOf(form->Button1, [&] { QTest::keyClick(form->Button1, Qt::Key_Menu); })),
             QStringLiteral("Сохранить картинку…"));
    // While a run refills the list and the picture, neither saves.
    onYield = [&](int k) {
      if (k != 2) return;
      QVERIFY(!form->SavePictureAction()->isEnabled());
      QVERIFY(!form->SaveCoordinatesAction()->isEnabled());
    };
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    QVERIFY(form->SavePictureAction()->isEnabled());
    QVERIFY(form->SaveCoordinatesAction()->isEnabled());
  }

  // The picture's pixels as the clipboard gets them; its vectors with each
  // circle's exact centre; the coordinates as CSV and as the clipboard's
  // text. The extension typed decides the format, the filter adds its own
  // when none of ours is typed, and the dialog opens where the last file went.
  void savedFilesHoldWhatTheClipboardGets() {
    Open();
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    // Path and filter index. The five answers cover a missing extension under both kinds of
    // command, a typed one in capitals, the text format, and a foreign extension with the second
    // filter chosen.
    saveAnswers = {{SavePath("picture"), 0},
                   {SavePath("vectors.SVG"), 0},
                   {SavePath("points"), 0},
                   {SavePath("text.txt"), 0},
                   {SavePath("other.jpg"), 1}};
    form->SavePictureClick();
    form->SavePictureClick();
    form->SaveCoordinatesClick();
    form->SaveCoordinatesClick();
    form->SavePictureClick();
    // The first dialog has no folder to go back to; the later ones open where the file before them
    // was saved.
    QCOMPARE(saveFolders,
             QStringList({QString(), SaveFolder(), SaveFolder(), SaveFolder(), SaveFolder()}));

    QTest::mouseClick(form->Button1, Qt::LeftButton);
    const QImage png(SavePath("picture.png"), "PNG");
    // Both sides are brought to one pixel format, since an image read from PNG may be held in a
    // different one than the clipboard's.
    QCOMPARE(png.convertToFormat(QImage::Format_RGB32),
             clip->Blocks.back().Bitmap.convertToFormat(QImage::Format_RGB32));

    const QByteArray svg = FileBytes(SavePath("vectors.SVG"));
    QVERIFY(svg.startsWith("<?xml"));
    QXmlStreamReader xml(svg);
    int circles = 0;
    // Reading to the end also shows that the file is well-formed: the loop stops at an error too,
    // and the check after it tells the two apart.
    while (!xml.atEnd()) {
      if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"circle") ++circles;
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(circles, 10);
    // The second circle, because the first lies at the origin, where rounding would not show. The
    // file must hold the centre in full, not with the listing's three decimals.
    const samplegen::TCircle* second = form->Sampler().CircleList.Head()->Next;
    QVERIFY(svg.contains(("cx=\"" + samplegen::ShortestDouble(second->X) + "\" cy=\"" +
                          samplegen::ShortestDouble(second->Y) + "\"")
                             .c_str()));
    // The typed .jpg is not one of the known extensions, so the chosen filter's is added after it
    // and not put in its place.
    QVERIFY(QFile::exists(SavePath("other.jpg.svg")));

    QTest::mouseClick(form->Button2, Qt::LeftButton);
    const QByteArray clipText = clip->Blocks.back().Bytes;
    // The file leaves out the terminating zero that the clipboard block ends with.
    QCOMPARE(FileBytes(SavePath("text.txt")), clipText.left(clipText.size() - 1));
    QByteArray csv = "x,y\n";
    for (int i = 0; i < form->TLpoints->count(); ++i) {
      // A listing line "0.000 0.000" becomes "0.000,0.000". Decimals keep the point in the CSV,
      // since a decimal comma would clash with the one between the columns.
      csv += form->TLpoints->item(i)->text().replace(' ', ',').toLatin1() + '\n';
    }
    QCOMPARE(FileBytes(SavePath("points.csv")), csv);
    // Cancelling writes nothing and keeps the folder.
    form->SavePictureClick();
    // The five files from above: picture.png, vectors.SVG, points.csv, text.txt and other.jpg.svg.
    QCOMPARE(QDir(SaveFolder()).entryList(QDir::Files).size(), 5);
  }

  // What the picture shows after an interrupted run, as vectors: the red
  // field with its frame and nothing on it.
  void anInterruptedPictureSavesAsTheRedField() {
    Open();
    onYield = [&](int k) {
      // Calls the handler directly; the test is about the file saved afterwards, not about the
      // click.
      if (k == 3) form->BStopClick();
    };
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    saveAnswers = {{SavePath("stopped.svg"), 0}};
    form->SavePictureClick();
    const QByteArray svg = FileBytes(SavePath("stopped.svg"));
    QVERIFY(svg.contains("fill=\"#ff0000\" stroke=\"#000000\""));
    // The sampler still holds the circles placed before the stop, but the picture does not show
    // them, so the file must not either.
    QVERIFY(!svg.contains("<circle"));
    QVERIFY(!form->SaveCoordinatesAction()->isEnabled());
  }

  // A file that cannot be written: the system's reason, through the error
  // box's path, and no file, whole or part, left behind.
  void aWriteErrorLeavesNoFile() {
    Open();
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    // A file that already exists, for the second answer: saving over it must replace the old
    // content.
    QFile old(SavePath("kept.csv"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // The folder "missing" does not exist, so the first save is bound to fail.
    saveAnswers = {{SavePath("missing/x.png"), 0}, {SavePath("kept.csv"), 0}};
    try {
      // Called directly, so the exception reaches this test and does not end in the error hook.
      form->SavePictureClick();
      QFAIL("no error");
    } catch (const samplegen::EPlatformError& e) {
      QVERIFY2(QString::fromUtf8(e.what()).contains(SavePath("missing/x.png")), e.what());
    }
    form->SaveCoordinatesClick();
    QVERIFY(FileBytes(SavePath("kept.csv")).startsWith("x,y\n"));
    // Hidden files are listed too, so a temporary file left beside the target would be found.
    QCOMPARE(QDir(SaveFolder()).entryList(QDir::Files | QDir::Hidden), QStringList({"kept.csv"}));
  }

  // The roles and words a screen reader gets beyond the fields'.
  void theWindowSpeaksToAssistiveTechnology() {
    Open();
    auto role = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->role(); };
    auto text = [](QWidget* w, QAccessible::Text t) {
      return QAccessible::queryAccessibleInterface(w)->text(t);
    };
    QCOMPARE(role(form.get()), QAccessible::Window);
    QCOMPARE(text(form.get(), QAccessible::Name), form->windowTitle());
    QCOMPARE(role(form->Panel1), QAccessible::Pane);
    QCOMPARE(role(form->Panel2), QAccessible::Pane);
    QCOMPARE(role(form->Image1), QAccessible::Graphic);
    QCOMPARE(text(form->Image1, QAccessible::Name), QStringLiteral("Картинка"));
    // The description follows the picture's state: empty before a run, the number of circles after
    // it.
    QCOMPARE(text(form->Image1, QAccessible::Description), QStringLiteral("Пусто"));
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    QCOMPARE(text(form->Image1, QAccessible::Description), QStringLiteral("Кругов: 10"));
    // The position is told at each of the four, but a word for the quality is added just at 0, 3
    // and 6; 2 has the bare numbers.
    for (const auto& [position, words] :
         {std::pair{0, "0 из 6, плохая"}, std::pair{2, "2 из 6"}, std::pair{3, "3 из 6, средняя"},
          std::pair{6, "6 из 6, хорошая"}}) {
      form->TrackBar1->setValue(position);
      QCOMPARE(text(form->TrackBar1, QAccessible::Description), QString::fromUtf8(words));
    }
  }

  // A list item is focused only while the list has the focus, and the list
  // comes back to the same item with it.
  void noListItemStaysFocusedWithoutTheList() {
    Open();
    QTest::mouseClick(form->Bgenerate, Qt::LeftButton);
    form->TLpoints->setFocus();
    form->TLpoints->setCurrentRow(3);
    auto cellFocused = [&](int row) {
      // Asked for anew at each call, and read through the table interface, which gives a list's
      // rows as cells in column 0.
      QAccessibleInterface* list = QAccessible::queryAccessibleInterface(form->TLpoints);
      return list->tableInterface()->cellAt(row, 0)->state().focused;
    };
    QVERIFY(cellFocused(3));
    form->M->setFocus();
    // Goes over all rows, since the focused state could have stayed on a row other than the
    // current one.
    for (int row = 0; row < form->TLpoints->count(); ++row)
      QVERIFY2(!cellFocused(row), qPrintable(QString::number(row)));
    form->TLpoints->setFocus();
    QCOMPARE(form->TLpoints->currentRow(), 3);
    QVERIFY(cellFocused(3));
  }

  // An empty list given the focus from the keyboard shows the focus frame.
  void anEmptyFocusedListShowsItsFocus() {
    Open();
    form->AnimSwitch->setFocus();
    // Taken with the focus on another control, as the picture to compare with.
    const QImage unfocused = form->TLpoints->grab().toImage();
    // The list follows the switch in the Tab order, so one Tab reaches it.
    QTest::keyClick(form->AnimSwitch, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->TLpoints);
    QVERIFY(form->TLpoints->grab().toImage() != unfocused);
  }

  // A message box at least as wide as its caption.
  void messageBoxesFitTheirCaption() {
    // The text is shorter than the caption, so it is the caption that sets the width needed.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Генератор случайных выборок"),
                    QStringLiteral("Дык нечего!"), QMessageBox::Ok);
    samplegen::FitCaption(box);
    box.show();
    QVERIFY(box.width() >=
            box.fontMetrics().horizontalAdvance(box.windowTitle()) + samplegen::TitleBarAllowance);
  }

  // A full stop is added after a letter. A text that ends in a punctuation mark stays as it is, as
  // does an empty one, where there is no last character to look at.
  void errorBoxText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Cannot open clipboard"
                            << "Cannot open clipboard.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("exclamation") << "Oops!"
                                 << "Oops!";
    QTest::newRow("parenthesis") << "(x)"
                                 << "(x)";
    QTest::newRow("empty") << ""
                           << "";
  }
  void errorBoxText() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(samplegen::ErrorBoxText(message), shown);
  }

  // The folders go, then everything from the first dot on, and the letters after the first become
  // lower case. The first keeps its case: samplegen stays small, MyApp gives Myapp.
  void applicationTitle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/samplegen"
                           << "samplegen";
    // Cut at the first dot, not the last, so .tar goes along with .EXE.
    QTest::newRow("extension and case") << "C:/Tools/SAMPLEGEN.tar.EXE"
                                        << "Samplegen";
    QTest::newRow("relative") << "./MyApp"
                              << "Myapp";
  }
  void applicationTitle() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(samplegen::ApplicationTitle(path), title);
  }
};

int main(int argc, char** argv) {
  // Must come before the application is created, which is when Qt loads its platform plugin. A
  // platform already set in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Has to be a TApplication: init casts qApp to it and sets its error hook.
  samplegen::TApplication app(argc, argv);
  Form1Test test;
  // The exit code is the number of failed tests, so 0 means success.
  return QTest::qExec(&test, argc, argv);
}

#include "form1_test.moc"
