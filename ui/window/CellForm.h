#pragma once

#include <QMargins>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Announcements.h"
#include "CellRun.h"
#include "ClientPixels.h"
#include "FormDesign.h"
#include "FrameClock.h"
#include "MaxValueChart.h"
#include "RunState.h"
#include "SizeAcrossScreens.h"
#include "SpokenStatus.h"
#include "TextToReal.h"
#include "WindowVisibility.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sa {

class TCellImage;
class TChart;
class TCountLabel;

// The main window: the drawing panel with the grid's picture, the buttons that pause, resume and
// re-seed the run, the alpha field, the step count and the chart of the largest value. The run
// steps on a thread of its own (TCellRun); the window gives it the buttons' commands and, when
// the display asks for a frame (TFrameClock), shows the run's latest state: the panel, the count
// and the chart of one step, together.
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
  // Shows the run's picture inside the panel; made by FormCreate, released by FormDestroy.
  TCellImage* CellImage = nullptr;

  // The component that stands for a control of the design's tab order.
  QWidget* Focusable(design::TFocusable control) const;
  // The run, with the grid, its timer and its state.
  TCellRun& Run() { return *FRun; }
  // When the window shows the run's latest state.
  TFrameClock& Frames() { return FFrames; }
  // The run's state the screen shows: the one the last frame took.
  std::uint64_t ShownVersion() const { return FShownVersion; }

  // The window's outer size, frame included, and the client area its layout needs: the panel
  // and the chart, on either side of the window, with the panel's margin from the window's edge
  // beside and below whichever reaches further.
  static constexpr QSize OuterSize{design::Form1.Width, design::Form1.Height};
  static constexpr int LayoutMargin = design::Margin;
  static constexpr QSize LayoutSize{design::LayoutWidth, design::LayoutHeight};
  // The client size that gives the window its outer size within `frame`, the margins the window
  // system draws around it; never smaller than the layout.
  static QSize ClientSizeWithin(const QMargins& frame);

  // Makes the run go or pause, as the buttons and the alpha field do; a screen reader hears of
  // every change of the run at once, however it came.
  void SetRunning(bool running);
  // What a screen reader was last told at once (a pause, a resumed run, a new set-up).
  QString Announced() const { return FSpoken.Announced(); }

  void FormCreate();
  void FormDestroy();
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
  // The chart's part in a first set-up and a new set-up.
  void ChartFirstSetup();
  void ChartNewSetup();
  // Resumes the run with the alpha field's number. With a text that is no number, it says so in
  // a box and the run stays paused, the focus on the field with its text selected.
  void Resume();
  // The alpha field's number; none for a text that is no number.
  std::optional<TExtended> AlphaNumber();
  // Shows at once in the field whether its text is a number: tinted, described as "not a
  // number" for assistive technology, and its tooltip saying what it takes.
  void ShowAlphaState();
  // What the window says of a text that is no number in the alpha field.
  static QString NotANumber(const QString& text);
  // The run has something new: a change of its mode is told at once, the rest in a frame.
  void RunChanged();
  // A frame: the run's latest state onto the panel, the count and the chart.
  void ShowFrame();
  // A frame is on its way to the screen: the run learns which state the screen shows.
  void FramePresented();
  // Tells assistive technology of what changed in the run since it was last told, whichever
  // command or step changed it: a new set-up or another mode is said at once (unless `telling`
  // is Untold), the texts that describe it change, and the next frame tells the count and the
  // pictures.
  enum class TTelling { Told, Untold };
  void Tell(const TRunState& state, TTelling telling = TTelling::Told);
  // The run's mode in words: running, paused, or paused because every value is 0.
  QString ModeText() const;
  // The run as a screen reader's status command reads it: its mode and the step it is at.
  static QString RunStatus(const TRunState& state);

  std::unique_ptr<TCellRun> FRun;
  TFrameClock FFrames{this};
  TAnnouncements FAnnouncements{FFrames};
  TSpokenStatus FSpoken;
  // The run's mode and set-up as assistive technology was last told of them.
  TRunMode FMode = TRunMode::Paused;
  std::uint64_t FToldSetup = 1;
  // The layout's size on every screen, a word where a screen cannot hold it, and no frames
  // while no one can see the window.
  TSizeAcrossScreens FLogicalSize{this};
  // Every device pixel of the client area painted, where the toolkit's title bar at a
  // fractional scale would leave its last column or row out.
  TKeepClientPixels FClientPixels{this};
  TWindowVisibility FVisibility{this, [this](bool seen) {
                                  FFrames.SetSeen(seen);
                                  if (FRun) FRun->SetWatched(seen);
                                }};
  // The alpha field's text as a number: it scales nothing, but must be one for the run to go.
  TFloatTextCache FAlphaValue;
  QWidget* FPanelInside = nullptr;
  bool FFittedToFrame = false;
  // What the last frame took: the run's state, its set-up, and the chart's points.
  std::uint64_t FShownVersion = 0;
  std::uint64_t FShownSetup = 0;
  std::vector<TChartPoint> FPoints;
};

}  // namespace sa
