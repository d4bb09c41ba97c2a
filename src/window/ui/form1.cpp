#include "window/ui/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <cmath>

#include "generation/sample_settings.h"
#include "output/coord_text.h"
#include "output/picture_output.h"
#include "output/text_export.h"
#include "window/ui/accessibility.h"
#include "window/ui/message_box.h"

namespace samplegen {

TForm1::TForm1(TForm1Deps deps, QWidget* parent)
    : QWidget(parent), Deps_(std::move(deps)), Sampler_(*Placer_, Random_) {
  InstallAccessibility();
  setupUi(this);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(726, 493);
  move(10, 33);
  QFont font;
  // Where MS Sans Serif is missing, Liberation Sans (Arial's metrics) keeps
  // every caption within the 96-dpi layout; DejaVu Sans is wider and is only
  // the last resort.
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("DejaVu Sans")});
  font.setPixelSize(11);
  setFont(font);
  // Labels size themselves to their caption, as the layout's labels did.
  for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6}) label->adjustSize();
  for (TSpinEdit* field : {M, sigma2, N}) field->setDecimalSeparator(Deps_.DecimalSeparator);
  Image1->setPicture(&Picture_);

  connect(Bgenerate, &QPushButton::clicked, this, &TForm1::BgenerateClick);
  connect(BStop, &QPushButton::clicked, this, &TForm1::BStopClick);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);

  // Files beyond the clipboard: a context menu on the picture and the list,
  // by mouse or by the Menu key; the picture takes no focus, so from the
  // keyboard its entry is on its clipboard button, as the coordinates' is.
  SavePicture_ = new QAction(QStringLiteral("Сохранить картинку…"), this);
  SaveCoordinates_ = new QAction(QStringLiteral("Сохранить координаты…"), this);
  for (QWidget* control : {static_cast<QWidget*>(Image1), static_cast<QWidget*>(TLpoints),
                           static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2)}) {
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, control](const QPoint& at) { ShowMenu(control, at); });
    control->installEventFilter(this);
  }
  // The slider's position in words, for a screen reader: its value alone
  // is a bare number.
  auto describeSlider = [this](int position) {
    QString words =
        QString::number(position) + QStringLiteral(" из ") + QString::number(TrackBar1->maximum());
    const int max = TrackBar1->maximum();
    if (position == 0) words += QStringLiteral(", ") + Label4->text();
    if (position == max / 2 && max % 2 == 0) words += QStringLiteral(", ") + Label5->text();
    if (position == max) words += QStringLiteral(", ") + Label6->text();
    TrackBar1->setAccessibleDescription(words);
  };
  connect(TrackBar1, &QSlider::valueChanged, this, describeSlider);
  M->setFocus();
  FormCreate();
}

TForm1::~TForm1() = default;

// The slider's middle, where FormCreate puts it, is the default accuracy.
static_assert(DefaultAccuracy == AccuracyMax / 2);

void TForm1::FormCreate() {
  Random_.Seed(Deps_.Seed ? Deps_.Seed() : ClockSeed());
  Sampler_.CircleList.ClearCircles();
  M->setValue(DefaultMean);
  sigma2->setValue(DefaultVariance);
  N->setValue(DefaultSize);
  SetHaveResult(false);
  Shown_ = {};
  DescribePicture();
  Clip_ = Deps_.MakeClip ? Deps_.MakeClip() : std::make_unique<TQtClip>();
  TrackBar1->setValue(TrackBar1->maximum() / 2);
}

void TForm1::SetCommandsEnabled(bool enabled) {
  Bgenerate->setEnabled(enabled);
  TrackBar1->setEnabled(enabled);
  Button1->setEnabled(enabled);
  Button2->setEnabled(enabled);
  // The files follow their clipboard commands: not while a run refills the
  // list and the picture.
  SavePicture_->setEnabled(enabled);
  SaveCoordinates_->setEnabled(enabled && HaveResult_);
}

void TForm1::BgenerateClick() {
  Sampler_.CircleList.ClearCircles();
  Sampler_.StopRequested = false;
  const int n = static_cast<int>(std::nearbyint(N->Value()));
  ProgressBar1->SetMin(1);
  ProgressBar1->SetMax(n);  // refuses n = 0 before anything is disabled
  const double variance = sigma2->Value();
  const double mean = M->Value();
  Sampler_.Step = StepFromSlider(TrackBar1->value(), TrackBar1->maximum());

  // A disabled control cannot keep the focus. Left to itself, the focus
  // would step through each control as it is disabled, "Сгенерить!",
  // slider, Координаты, STOP, and a screen reader would announce all four:
  // it moves once, straight to STOP. It goes back when the run ends, unless
  // the user moved it meanwhile, so Space or Enter runs again rather than
  // pressing STOP.
  const QPointer<QWidget> focusBefore = QApplication::focusWidget();
  for (QWidget* command : {static_cast<QWidget*>(Bgenerate), static_cast<QWidget*>(TrackBar1),
                           static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2)}) {
    if (focusBefore == command) BStop->setFocus(Qt::OtherFocusReason);
  }
  SetCommandsEnabled(false);
  const QPointer<QWidget> focusDuring = QApplication::focusWidget();
  // Whatever ends the command from here on, the commands come back.
  struct TReenable {
    TForm1* Form;
    QPointer<QWidget> Before, During;
    ~TReenable() {
      Form->SetCommandsEnabled(true);
      if (Before && Before != During && Before->isEnabled() &&
          QApplication::focusWidget() == During) {
        Before->setFocus(Qt::OtherFocusReason);
      }
    }
  } reenable{this, focusBefore, focusDuring};

  TSampleHooks hooks;
  hooks.Yield = [this] {
    if (Deps_.Yield) {
      Deps_.Yield();
    } else {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
  };
  hooks.Progress = [this](int i) { ProgressBar1->SetPosition(i); };
  Sampler_.PlaceSample(n, mean, variance, hooks);
  ProgressBar1->SetPosition(1);

  // The window cannot be resized, so the picture's size is read once.
  const QSize size = PictureSize();
  if (Sampler_.StopRequested) {
    SetHaveResult(false);
    // The red field covers the whole picture; its frame keeps the pen's colour.
    Shown_ = {clRed, Picture_.Exists() ? Picture_.PenColor() : clBlack, nullptr};
    PaintInterrupted(Picture_, size);
  } else {
    CoordText_.clear();
    TLpoints->ClearLines();
    Scale_ = ClearPictureAndScale(Picture_, size, n, mean);
    for (const TCircle* c = Sampler_.CircleList.Head(); c != nullptr; c = c->Next) {
      TLpoints->AddLine(QString::fromLatin1(AppendCoordLine(CoordText_, *c)));
      if (AnimSwitch->StateOn()) DrawCircle(Picture_, size, Scale_, *c);
    }
    Shown_ = {clWhite, clWhite, AnimSwitch->StateOn() ? &Sampler_.CircleList : nullptr};
    SetHaveResult(true);
  }
  DescribePicture();
  Image1->update();
}

void TForm1::SetHaveResult(bool have) {
  HaveResult_ = have;
  // As "Дык нечего!" says: nothing to save before a completed run.
  SaveCoordinates_->setEnabled(have && Bgenerate->isEnabled());
}

void TForm1::DescribePicture() {
  QString what;
  if (!Picture_.Exists()) {
    what = QStringLiteral("Пусто");
  } else if (Shown_.Ground == clRed) {
    what = QStringLiteral("Генерация прервана");
  } else if (Shown_.Circles == nullptr) {
    what = QStringLiteral("Картинка выключена");
  } else {
    std::size_t n = 0;
    for (const TCircle* c = Shown_.Circles->Head(); c != nullptr; c = c->Next) ++n;
    what = QStringLiteral("Кругов: ") + QString::number(n);
  }
  Image1->setAccessibleDescription(what);
}

void TForm1::ShowMenu(QWidget* control, const QPoint& at) {
  QMenu menu(this);
  const bool picture = control == Image1 || control == Button1;
  menu.addAction(picture ? SavePicture_ : SaveCoordinates_);
  // The command runs once the menu has closed, outside its event loop, so
  // a write error reaches the error box as any command's does.
  const QAction* chosen = menu.exec(control->mapToGlobal(at));
  if (chosen == SavePicture_) SavePictureClick();
  if (chosen == SaveCoordinates_) SaveCoordinatesClick();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // The Menu key and Shift+F10 open a control's menu.
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier) ||
        (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
      auto* control = static_cast<QWidget*>(watched);
      emit control->customContextMenuRequested(control->rect().center());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

QString TForm1::AskFile(const QString& caption, const QStringList& filters,
                        const QStringList& extensions) {
  TSaveChoice choice;
  if (Deps_.AskSavePath) {
    choice = Deps_.AskSavePath(caption, filters, SaveFolder_);
  } else {
    QFileDialog dialog(this, caption, SaveFolder_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      choice.Path = dialog.selectedFiles().front();
      choice.Filter = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    }
  }
  if (choice.Path.isEmpty()) return {};
  SaveFolder_ = QFileInfo(choice.Path).absolutePath();
  const QString suffix = QFileInfo(choice.Path).suffix().toLower();
  if (!extensions.contains(suffix)) {
    const int filter = choice.Filter >= 0 && choice.Filter < extensions.size() ? choice.Filter : 0;
    choice.Path += QLatin1Char('.') + extensions[filter];
  }
  return choice.Path;
}

void TForm1::SavePictureClick() {
  const QString path =
      AskFile(QStringLiteral("Сохранить картинку"),
              {QStringLiteral("PNG (*.png)"), QStringLiteral("SVG (*.svg)")}, {"png", "svg"});
  if (path.isEmpty()) return;
  const QSize size = PictureSize();
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    // Before any run the picture is a white field, a pixel to a unit.
    const double scale = Scale_ > 0 ? Scale_ : 1.0;
    SaveWhole(path, QByteArray::fromStdString(PictureSvg(Shown_, size, scale)));
  } else {
    SaveWhole(path, PicturePng(Picture_, size));
    Image1->update();
  }
}

void TForm1::SaveCoordinatesClick() {
  if (!HaveResult_) return;
  const QString path =
      AskFile(QStringLiteral("Сохранить координаты"),
              {QStringLiteral("CSV (*.csv)"), QStringLiteral("Текст (*.txt)")}, {"csv", "txt"});
  if (path.isEmpty()) return;
  if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
    SaveWhole(path, QByteArray::fromStdString(CoordCsv(Sampler_.CircleList, false)));
  } else {
    SaveWhole(path, ClipboardText(CoordText_));
  }
}

void TForm1::BStopClick() { Sampler_.StopRequested = true; }

void TForm1::Button1Click() {
  if (!AnimSwitch->StateOn()) return;
  CopyPicture(Picture_, PictureSize(), *Clip_);
  Image1->update();
}

void TForm1::Button2Click() {
  if (!HaveResult_) {
    const QString text = QStringLiteral("Дык нечего!");
    if (Deps_.ShowMessage) {
      Deps_.ShowMessage(Deps_.Title, text);
    } else {
      QMessageBox box(QMessageBox::NoIcon, Deps_.Title, text, QMessageBox::Ok);
      FitCaption(box);
      box.exec();
    }
    return;
  }
  CopyCoordText(CoordText_, *Clip_);
}

QSize TForm1::PictureSize() const {
  const double ratio = Image1->devicePixelRatioF();
  const QSize logical = Image1->size();
  return {static_cast<int>(std::nearbyint(logical.width() * ratio)),
          static_cast<int>(std::nearbyint(logical.height() * ratio))};
}

void TForm1::FormClose() {
  Sampler_.CircleList.ClearCircles();
  // Closing also stops a run in progress, so the application ends at once
  // rather than placing the rest of the sample into the emptied list.
  Sampler_.StopRequested = true;
}

void TForm1::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

}  // namespace samplegen
