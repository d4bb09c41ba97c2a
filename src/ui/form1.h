// The main window and its command handlers.
//
// The window owns the application's state: the sampler with CircleList, Step
// and StopRequested, HaveResult, CoordText, Scale, the picture and Clip. Its
// collaborators come in through TForm1Deps so tests can pin them.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "generation/fast_placer.h"
#include "generation/sampler.h"
#include "output/clip.h"
#include "output/picture.h"
#include "ui_form1.h"

namespace samplegen {

struct TForm1Deps {
  QString DecimalSeparator = QStringLiteral(".");    // the locale's, any text
  QString Title;                                     // the application's title
  std::function<std::uint32_t()> Seed;               // default: the clock
  std::function<std::unique_ptr<TClip>()> MakeClip;  // default: the Qt clipboard
  std::function<void()> Yield;                       // default: handle pending events
  // The modal message box of the text command; default: a QMessageBox.
  std::function<void(const QString& caption, const QString& text)> ShowMessage;
};

class TForm1 : public QWidget, public Ui::TForm1 {
  Q_OBJECT

 public:
  explicit TForm1(TForm1Deps deps, QWidget* parent = nullptr);
  ~TForm1() override;

  void FormCreate();
  void FormClose();
  void BgenerateClick();
  void BStopClick();
  void Button1Click();
  void Button2Click();

  // The state the commands share, for reading.
  const TSampler& Sampler() const { return Sampler_; }
  bool HaveResult() const { return HaveResult_; }
  const std::string& CoordText() const { return CoordText_; }
  double Scale() const { return Scale_; }
  const TPicture& Picture() const { return Picture_; }

  // The picture's size in device pixels: the picture control's size times
  // the screen's pixel ratio, rounded, so circles are drawn at the screen's
  // own resolution. At ratio 1 it is the control's size.
  QSize PictureSize() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetCommandsEnabled(bool enabled);

  TForm1Deps Deps_;
  bool HaveResult_ = false;
  std::string CoordText_;
  double Scale_ = 0.0;
  TPicture Picture_;
  std::unique_ptr<TClip> Clip_;
  TFastPlacer Placer_;
  TRandomStream Random_;
  TSampler Sampler_;
};

}  // namespace samplegen
