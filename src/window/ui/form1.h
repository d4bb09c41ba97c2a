// The main window and its command handlers.
//
// The window owns the application's state: the sampler with CircleList, Step
// and StopRequested, HaveResult, CoordText, Scale, the picture and Clip. Its
// collaborators come in through TForm1Deps so tests can pin them.
#pragma once

#include <QAction>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "generation/placer.h"
#include "generation/sampler.h"
#include "output/clip.h"
#include "output/picture.h"
#include "output/saved_files.h"
#include "ui_form1.h"

namespace samplegen {

// The file a save dialog chose, and which of its filters was selected
// (an index into the filters it was given); an empty path when cancelled.
struct TSaveChoice {
  QString Path;
  int Filter = 0;
};

struct TForm1Deps {
  QString DecimalSeparator = QStringLiteral(".");    // the locale's, any text
  QString Title;                                     // the application's title
  std::function<std::uint32_t()> Seed;               // default: the clock
  std::function<std::unique_ptr<TClip>()> MakeClip;  // default: the Qt clipboard
  std::function<void()> Yield;                       // default: handle pending events
  // The modal message box of the text command; default: a QMessageBox.
  std::function<void(const QString& caption, const QString& text)> ShowMessage;
  // The save dialog, opened in `folder`; default: Qt's own file dialog.
  std::function<TSaveChoice(const QString& caption, const QStringList& filters,
                            const QString& folder)>
      AskSavePath;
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
  // The context menus' commands: the picture as PNG or SVG, the coordinates
  // of the last completed run as CSV or the clipboard's text.
  void SavePictureClick();
  void SaveCoordinatesClick();
  QAction* SavePictureAction() const { return SavePicture_; }
  QAction* SaveCoordinatesAction() const { return SaveCoordinates_; }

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
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetCommandsEnabled(bool enabled);
  void SetHaveResult(bool have);
  // The menu of a control, at a point of it.
  void ShowMenu(QWidget* control, const QPoint& at);
  // Asks for a file; "" when cancelled. The name gets the selected filter's
  // extension unless it ends in one of `extensions` already.
  QString AskFile(const QString& caption, const QStringList& filters,
                  const QStringList& extensions);
  void DescribePicture();

  TForm1Deps Deps_;
  QAction* SavePicture_ = nullptr;
  QAction* SaveCoordinates_ = nullptr;
  QString SaveFolder_;  // the last folder saved to, for this process only
  // What the picture shows, for its vector form: the ground after the last
  // run, its frame, and whether that run drew its circles.
  TShownPicture Shown_;
  bool HaveResult_ = false;
  std::string CoordText_;
  double Scale_ = 0.0;
  TPicture Picture_;
  std::unique_ptr<TClip> Clip_;
  std::unique_ptr<TPlacer> Placer_ = MakePlacer();
  TRandomStream Random_;
  TSampler Sampler_;
};

}  // namespace samplegen
