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
  QChar DecimalSeparator = QLatin1Char('.');
  QString Title;                                  // the application's title
  std::function<std::uint32_t()> Seed;            // default: the clock
  std::function<std::unique_ptr<TClip>()> MakeClip;  // default: the Qt clipboard
  std::function<void()> Yield;                    // default: handle pending events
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

  // The state the commands share, open to tests.
  TSampler& Sampler() { return Sampler_; }
  bool HaveResult = false;
  std::string CoordText;
  double Scale = 0.0;
  TPicture Picture;
  std::unique_ptr<TClip> Clip;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetCommandsEnabled(bool enabled);

  TForm1Deps Deps_;
  TFastPlacer Placer_;
  TRandomStream Random_;
  TSampler Sampler_;
};

}  // namespace samplegen
