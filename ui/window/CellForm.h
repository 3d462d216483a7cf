#pragma once

#include <QMargins>
#include <QSize>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <memory>

#include "Announcements.h"
#include "CellGrid.h"
#include "FloatText.h"
#include "FormDesign.h"
#include "FrameClock.h"
#include "LogicalSize.h"
#include "MaxValueChart.h"
#include "SpokenStatus.h"
#include "WindowSight.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sa {

class TCellImage;
class TChart;
class TCountLabel;
class TTimer;

// The main window: the drawing panel with the grid's picture, the buttons that pause, resume and
// re-seed the run, the alpha field, the step count and the chart of the largest value. Its timer
// runs one averaging step per tick; its frame clock shows what the handlers left, once they are
// done, at most once a frame's time (TFrameClock::FrameMilliseconds).
class TForm1 : public QWidget {
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Components, owned by the window.
  QFrame* ZeichenPanel;
  QPushButton* B_setup;
  QPushButton* B_start;
  QPushButton* B_stop;
  QPushButton* B_go;
  TCountLabel* lbl_Steps;
  QLabel* lbl_timesteps;
  QLineEdit* Edit_alpha;
  QLabel* Label2;
  TChart* Chart1;
  TTimer* Timer1;
  // Shows the grid's picture inside the panel; made by FormCreate, released by FormDestroy.
  TCellImage* CellImage = nullptr;

  TCellGrid& CellGrid() { return *FCellGrid; }
  // When the window's widgets show what the handlers left them.
  TFrameClock& Frames() { return FFrames; }

  // The window's outer size, frame included, and the client area its layout needs: the panel
  // and the chart, on either side of the window, with the panel's margin from the window's edge
  // beside and below whichever reaches further.
  static constexpr QSize OuterSize{design::Form1.Width, design::Form1.Height};
  static constexpr int LayoutMargin = design::ZeichenPanel.Left;
  static constexpr QSize LayoutSize{
      std::max(design::ZeichenPanel.Right(), design::Chart1.Left + MaxValueChartSize.width()) +
          LayoutMargin,
      std::max(design::ZeichenPanel.Bottom(), design::Chart1.Top + MaxValueChartSize.height()) +
          LayoutMargin};
  // The client size that gives the window its outer size within `frame`, the margins the window
  // system draws around it; never smaller than the layout.
  static QSize ClientSizeWithin(const QMargins& frame);

  // The run: going, paused, or paused by a step that found every value 0.
  enum class TRun { Running, Paused, PausedAtZero };
  TRun Run() const { return FRun; }
  // Makes the run go or pause, as the buttons and the alpha field do. Every change of the run
  // goes through here or through a step that finds every value 0: the timer, the texts for
  // assistive technology and what a screen reader is told follow it.
  void SetRunning(bool running);
  // What a screen reader was last told at once (a pause, a resumed run, a new set-up).
  QString Announced() const { return FSpoken.Announced(); }

  void FormCreate();
  void FormDestroy();
  void Timer1Timer();
  void B_setupClick();
  void B_startClick();
  void B_goClick();
  void B_stopClick();
  void Edit_alphaChange();

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void CreateComponents();
  // Gives the window its outer size once the window system has told its frame.
  void FitToFrame();
  // Connects a signal to one of the window's handlers. An error that leaves the handler is
  // shown there, so that none travels through the toolkit's signal code.
  template <typename TSender, typename TSignal>
  void Connect(TSender* sender, TSignal signal, void (TForm1::*handler)());
  // The panel for assistive technology: a graphic described as the last frame showed it.
  void MakePanelAccessible();
  // The chart's part in a first set-up, a new set-up and a step that did not stop.
  void ChartFirstSetup();
  void ChartNewSetup();
  void ChartAfterStep(const TStepResult& result);
  // Puts the run into `run`: the timer, and where it is another than before, the texts for
  // assistive technology and, unless the caller tells of it itself, what a screen reader hears
  // at once.
  enum class TTelling { Told, Untold };
  void ChangeRun(TRun run, TTelling telling = TTelling::Told);
  // The run's state in words: running, paused, or paused because every value is 0.
  QString RunState() const;
  // The run as a screen reader's status command reads it: its state and the step it is at.
  QString RunStatus() const;
  // Tells assistive technology of a new state at once, and of the count and the pictures at the
  // next frame.
  void RunStateChanged();
  // Holds the timer until the window's next frame, which shows its state now, is on the screen:
  // a set-up, and the first step after one, are seen before the run goes on.
  void ShowBeforeNextStep();
  // At each frame presented: if it is the one held for, paints it now and lets the timer go on.
  void FramePresented();

  TFrameClock FFrames;
  TAnnouncements FAnnouncements{FFrames};
  TSpokenStatus FSpoken;
  TRun FRun = TRun::Paused;  // until the constructor starts the run
  // The layout's size on every screen, a word where a screen cannot hold it, and no frames
  // while no one can see the window.
  TKeepLogicalSize FLogicalSize{this};
  TWindowSight FSight{this, [this](bool seen) { FFrames.SetSeen(seen); }};
  std::unique_ptr<TCellGrid> FCellGrid;
  // The alpha field's text as a number: it scales nothing yet, but must be one for the run to
  // go on.
  TFloatTextCache FAlphaValue;
  QWidget* FPanelInside = nullptr;
  bool FFittedToFrame = false;
  bool FShowBeforeNextStep = false;
  std::uint64_t FFramesBeforeHold = 0;  // the frames begun at the hold
};

}  // namespace sa
