#include "ui/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <cmath>

#include "output/coord_text.h"
#include "output/picture_output.h"
#include "output/text_export.h"

namespace samplegen {

TForm1::TForm1(TForm1Deps deps, QWidget* parent)
    : QWidget(parent), Deps_(std::move(deps)), Sampler_(Placer_, Random_) {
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
  M->setFocus();
  FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
  Random_.Seed(Deps_.Seed ? Deps_.Seed() : ClockSeed());
  Sampler_.CircleList.ClearCircles();
  M->setValue(2.0);
  sigma2->setValue(0.5);
  N->setValue(10);
  HaveResult_ = false;
  Clip_ = Deps_.MakeClip ? Deps_.MakeClip() : std::make_unique<TQtClip>();
  TrackBar1->setValue(TrackBar1->maximum() / 2);
}

void TForm1::SetCommandsEnabled(bool enabled) {
  Bgenerate->setEnabled(enabled);
  TrackBar1->setEnabled(enabled);
  Button1->setEnabled(enabled);
  Button2->setEnabled(enabled);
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
    HaveResult_ = false;
    PaintInterrupted(Picture_, size);
  } else {
    CoordText_.clear();
    TLpoints->ClearLines();
    Scale_ = ClearPictureAndScale(Picture_, size, n, mean);
    for (const TCircle* c = Sampler_.CircleList.Head(); c != nullptr; c = c->Next) {
      TLpoints->AddLine(QString::fromLatin1(AppendCoordLine(CoordText_, *c)));
      if (AnimSwitch->StateOn()) DrawCircle(Picture_, size, Scale_, *c);
    }
    HaveResult_ = true;
  }
  Image1->update();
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
