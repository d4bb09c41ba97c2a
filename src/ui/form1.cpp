#include "ui/form1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <cmath>

#include "output/coord_text.h"
#include "output/picture_output.h"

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
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(11);
  setFont(font);
  // Labels size themselves to their caption, so a wider fallback font is not cut off.
  for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6}) label->adjustSize();
  for (TSpinEdit* field : {M, sigma2, N}) field->setDecimalSeparator(Deps_.DecimalSeparator);
  Image1->setPicture(&Picture);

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
  HaveResult = false;
  Clip = Deps_.MakeClip ? Deps_.MakeClip() : std::make_unique<TQtClip>();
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

  SetCommandsEnabled(false);
  // Whatever ends the command from here on, the commands come back.
  struct TReenable {
    TForm1* Form;
    ~TReenable() { Form->SetCommandsEnabled(true); }
  } reenable{this};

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

  // The window cannot be resized, so the picture control's size is read once.
  const QSize size = Image1->size();
  if (Sampler_.StopRequested) {
    HaveResult = false;
    PaintInterrupted(Picture, size);
  } else {
    CoordText.clear();
    TLpoints->ClearLines();
    Scale = ClearPictureAndScale(Picture, size, n, mean);
    for (const TCircle* c = Sampler_.CircleList.Head(); c != nullptr; c = c->Next) {
      TLpoints->AddLine(QString::fromLatin1(AppendCoordLine(CoordText, *c)));
      if (AnimSwitch->StateOn()) DrawCircle(Picture, size, Scale, *c);
    }
    HaveResult = true;
  }
  Image1->update();
}

void TForm1::BStopClick() { Sampler_.StopRequested = true; }

void TForm1::Button1Click() {
  if (!AnimSwitch->StateOn()) return;
  CopyPicture(Picture, Image1->size(), *Clip);
  Image1->update();
}

void TForm1::Button2Click() {
  if (!HaveResult) {
    const QString text = QStringLiteral("Дык нечего!");
    if (Deps_.ShowMessage) {
      Deps_.ShowMessage(Deps_.Title, text);
    } else {
      QMessageBox box(QMessageBox::NoIcon, Deps_.Title, text, QMessageBox::Ok);
      box.exec();
    }
    return;
  }
  CopyCoordText(CoordText, *Clip);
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
