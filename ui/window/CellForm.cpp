#include "CellForm.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <exception>
#include <functional>
#include <utility>

#include "Accessibility.h"
#include "Application.h"
#include "CellImage.h"
#include "Chart.h"
#include "CountLabel.h"
#include "Fonts.h"
#include "MaxValueChart.h"
#include "Timer.h"

namespace sa {
namespace {

constexpr QRect Rect(const design::TPlace& place) {
  return QRect(place.Left, place.Top, place.Width, place.Height);
}
constexpr QPoint Point(const design::TPoint& place) { return QPoint(place.Left, place.Top); }

// Runs `paused` when the tick it guards fails, so that the run pauses and the next tick does not
// report the same fault again and again while the user has no chance to mend it.
class TPauseOnFailure {
 public:
  explicit TPauseOnFailure(std::function<void()> pause)
      : FPause(std::move(pause)), FUncaught(std::uncaught_exceptions()) {}
  ~TPauseOnFailure() {
    if (std::uncaught_exceptions() > FUncaught) FPause();
  }
  TPauseOnFailure(const TPauseOnFailure&) = delete;
  TPauseOnFailure& operator=(const TPauseOnFailure&) = delete;

 private:
  std::function<void()> FPause;
  int FUncaught;
};

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QRect& geometry) {
  auto* button = new QPushButton(caption, parent);
  button->setGeometry(geometry);
  // Enter clicks the focused button, as Space does; no button is the window's default.
  button->setAutoDefault(true);
  return button;
}

// A label sized to its text, at its place.
QLabel* MakeLabel(QWidget* parent, const QString& caption, const QPoint& place) {
  auto* label = new QLabel(caption, parent);
  label->move(place);
  label->adjustSize();
  return label;
}

}  // namespace

template <typename TSender, typename TSignal>
void TForm1::Connect(TSender* sender, TSignal signal, void (TForm1::*handler)()) {
  connect(sender, signal, this, [this, handler] {
    try {
      (this->*handler)();
    } catch (const std::exception& error) {
      ShowHandlerError(error);
    }
  });
}

TForm1::TForm1(QWidget* parent)
    : QWidget(parent),
      FSpoken(
          this, [this] { return RunStatus(); }, QStringLiteral("Running")) {
  CreateComponents();
  FormCreate();
  Connect(Edit_alpha, &QLineEdit::textChanged, &TForm1::Edit_alphaChange);
  // Enabled from the start, but the first tick comes only once the set-up is on the screen.
  Timer1->SetHeld(true);
  CellImage->SetOnFirstShown([this] { Timer1->SetHeld(false); });
  connect(&FFrames, &TFrameClock::Presented, this, &TForm1::FramePresented);
  // The run starts going; there is nothing to tell before anyone listens.
  ChangeRun(TRun::Running, TTelling::Untold);
  FAnnouncements.Watch(lbl_Steps, QAccessible::Name);
  FAnnouncements.Watch(ZeichenPanel, QAccessible::Description);
  FAnnouncements.Watch(Chart1, QAccessible::Description);
}

QString TForm1::RunState() const {
  switch (FRun) {
    case TRun::Running:
      return QStringLiteral("Running");
    case TRun::Paused:
      return QStringLiteral("Paused");
    case TRun::PausedAtZero:
      return QStringLiteral("Paused because every value is 0");
  }
  return QString();
}

QString TForm1::RunStatus() const {
  const QString step = QString::number(FCellGrid ? FCellGrid->StepCount() : 0);
  switch (FRun) {
    case TRun::Running:
      return QStringLiteral("Running, step %1").arg(step);
    case TRun::Paused:
      return QStringLiteral("Paused at step %1").arg(step);
    case TRun::PausedAtZero:
      return QStringLiteral("Paused at step %1, every value is 0").arg(step);
  }
  return QString();
}

void TForm1::SetRunning(bool running) {
  // Paused for its zeros, the run stays so on "stop"; resumed, it no longer pauses for them, and
  // a step that finds them again pauses it anew.
  if (!running && FRun == TRun::PausedAtZero) return;
  ChangeRun(running ? TRun::Running : TRun::Paused);
}

void TForm1::ChangeRun(TRun run, TTelling telling) {
  // Enabling an enabled timer or disabling a disabled one changes nothing.
  Timer1->SetEnabled(run == TRun::Running);
  if (run == FRun) return;
  FRun = run;
  RunStateChanged();
  if (telling == TTelling::Told)
    FSpoken.Announce(run == TRun::Running ? QStringLiteral("Running") : RunStatus());
}

void TForm1::RunStateChanged() {
  // Told at once by the toolkit, where it is another; the next frame tells the count and the
  // pictures as they are then.
  lbl_Steps->setAccessibleDescription(RunState());
  FAnnouncements.Urge();
}

void TForm1::ShowBeforeNextStep() {
  // Unseen, the window has no frame to wait for.
  if (!FSight.Seen()) return;
  FShowBeforeNextStep = true;
  FFramesBeforeHold = FFrames.FrameCount();
  Timer1->SetHeld(true);
  FFrames.Request();
}

void TForm1::FramePresented() {
  FAnnouncements.FramePresented();
  // A frame that was being prepared when the hold began shows an earlier state.
  if (!FShowBeforeNextStep || FFrames.FrameCount() == FFramesBeforeHold) return;
  FShowBeforeNextStep = false;
  // Every widget has asked to be repainted in this frame: the toolkit's pending repaint paints
  // and sends them to the screen now rather than after the next tick.
  QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
  Timer1->SetHeld(false);
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::CreateComponents() {
  // Read as a window named by its title, not as a bare area: made before the title is set,
  // since setting it may make the toolkit's own accessible interface (Qt 6.8 does).
  MakeAccessible(this, QAccessible::Window, [this](QAccessible::Text kind) {
    return kind == QAccessible::Name ? windowTitle() : QString();
  });
  setWindowTitle(QStringLiteral("Spatial Averaging"));
  resize(ClientSizeWithin(QMargins()));
  setFont(TahomaFont(10));
  QPalette background = palette();
  background.setColor(QPalette::Window, background.color(QPalette::Button));
  setPalette(background);
  setAutoFillBackground(true);

  ZeichenPanel = new QFrame(this);
  ZeichenPanel->setGeometry(Rect(design::ZeichenPanel));
  ZeichenPanel->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  ZeichenPanel->setFocusPolicy(Qt::NoFocus);
  // The inside of the sunken edge clips what the panel holds.
  FPanelInside = new QWidget(ZeichenPanel);
  FPanelInside->setGeometry(ZeichenPanel->contentsRect());

  B_setup = MakeButton(this, QStringLiteral("new setup"), Rect(design::B_setup));
  B_start = MakeButton(this, QStringLiteral("re-start"), Rect(design::B_start));
  B_stop = MakeButton(this, QStringLiteral("stop"), Rect(design::B_stop));
  B_go = MakeButton(this, QStringLiteral("go on"), Rect(design::B_go));
  lbl_Steps = new TCountLabel(this, design::lbl_Steps.Right(), design::lbl_Steps.Top, &FFrames);
  lbl_Steps->setText(QStringLiteral("lbl_Steps"));
  lbl_timesteps = MakeLabel(this, QStringLiteral(": timesteps"), Point(design::lbl_timesteps));
  // The caption labels the count for assistive technology, named as a person says it.
  lbl_timesteps->setBuddy(lbl_Steps);
  lbl_timesteps->setAccessibleName(QStringLiteral("timesteps"));
  Edit_alpha = new QLineEdit(QStringLiteral("2"), this);
  Edit_alpha->setGeometry(Rect(design::Edit_alpha));
  Label2 = MakeLabel(this, QStringLiteral(": alpha scale"), Point(design::Label2));
  // The caption names the field for assistive technology, as a person says it.
  Label2->setBuddy(Edit_alpha);
  Label2->setAccessibleName(QStringLiteral("alpha scale"));
  Edit_alpha->setAccessibleName(Label2->accessibleName());
  Chart1 = new TChart(this, &FFrames);
  Chart1->move(Point(design::Chart1));

  setTabOrder(B_setup, Edit_alpha);
  setTabOrder(Edit_alpha, B_start);
  setTabOrder(B_start, B_stop);
  setTabOrder(B_stop, B_go);
  B_setup->setFocus();

  Connect(B_setup, &QPushButton::clicked, &TForm1::B_setupClick);
  Connect(B_start, &QPushButton::clicked, &TForm1::B_startClick);
  Connect(B_stop, &QPushButton::clicked, &TForm1::B_stopClick);
  Connect(B_go, &QPushButton::clicked, &TForm1::B_goClick);

  Timer1 = new TTimer(this);
  Timer1->SetInterval(design::TickMilliseconds);
  Connect(Timer1, &TTimer::OnTimer, &TForm1::Timer1Timer);
}

QSize TForm1::ClientSizeWithin(const QMargins& frame) {
  return QSize(OuterSize.width() - frame.left() - frame.right(),
               OuterSize.height() - frame.top() - frame.bottom())
      .expandedTo(LayoutSize);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FitToFrame();
}

void TForm1::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FitToFrame();
}

void TForm1::FitToFrame() {
  // A window manager tells the frame after it has framed the window, which then moves. Once the
  // size is fitted to a frame it is the user's to change.
  if (FFittedToFrame || !windowHandle()) return;
  const QMargins frame = windowHandle()->frameMargins();
  if (frame.isNull()) return;
  FFittedToFrame = true;
  resize(ClientSizeWithin(frame));
}

void TForm1::FormCreate() {
  FCellGrid = std::make_unique<TCellGrid>(ZeichenPanel->width(), ZeichenPanel->height());
  CellImage = new TCellImage(FPanelInside, TCellGrid::CellSpacing, &FFrames);
  CellImage->move(0, 0);
  CellImage->resize(ZeichenPanel->width(), ZeichenPanel->height());
  FCellGrid->SetupCells(CellImage->Canvas());
  CellImage->ShowSetup(FCellGrid->ColCount(), FCellGrid->RowCount());
  MakePanelAccessible();
  ChartFirstSetup();
  // Qt paints every widget double-buffered already; the panel needs no switch for it.
  FCellGrid->SetStepCount(0);
}

void TForm1::FormDestroy() {
  Timer1->SetEnabled(false);
  delete CellImage;
  CellImage = nullptr;
  delete ZeichenPanel;
  ZeichenPanel = nullptr;
}

// One tick. What it leaves (the picture, the count and the chart's new point) is shown by the
// next frame.
void TForm1::Timer1Timer() {
  const TPauseOnFailure pauseOnFailure([this] { SetRunning(false); });
  FAlphaValue.StrToFloat(Edit_alpha->text());
  // On the picture's own class, so that the cells' drawing is inlined.
  const TStepResult result = FCellGrid->Step(CellImage->Canvas());
  if (result.Stopped) {
    ChangeRun(TRun::PausedAtZero);
    return;
  }
  CellImage->ShowStep(result);
  lbl_Steps->setText(QString::number(FCellGrid->StepCount()));
  ChartAfterStep(result);
  // The count's start at 1 and the chart's first segment from the origin.
  if (FCellGrid->StepCount() == 1) ShowBeforeNextStep();
}

void TForm1::B_setupClick() {
  FCellGrid->ResetCells(CellImage->Canvas());
  CellImage->ShowSetup(FCellGrid->ColCount(), FCellGrid->RowCount());
  ChartNewSetup();
  FCellGrid->SetStepCount(0);
  ShowBeforeNextStep();
  // The new values are no zeros: a run paused for them is only paused now.
  if (FRun == TRun::PausedAtZero) ChangeRun(TRun::Paused, TTelling::Untold);
  RunStateChanged();
  FSpoken.Announce(FRun == TRun::Running ? QStringLiteral("New set-up")
                                         : QStringLiteral("New set-up, paused"));
}

void TForm1::MakePanelAccessible() {
  // A graphic that stands for the widgets it holds, which draw the picture and are no controls.
  MakeAccessible(
      ZeichenPanel, QAccessible::Graphic,
      [this](QAccessible::Text kind) {
        if (kind == QAccessible::Name) return QStringLiteral("Cell grid");
        if (kind == QAccessible::Description && CellImage) return CellImage->Description();
        return QString();
      },
      TAccessibleChildren::Hidden);
}

void TForm1::B_startClick() { SetRunning(true); }

void TForm1::B_goClick() { SetRunning(true); }

void TForm1::B_stopClick() { SetRunning(false); }

void TForm1::Edit_alphaChange() { SetRunning(false); }

void TForm1::ChartFirstSetup() { SetUpMaxValueChart(*Chart1); }

void TForm1::ChartNewSetup() {
  Chart1->Clear();
  Chart1->MoveTo(0, 0);
}

void TForm1::ChartAfterStep(const TStepResult& result) {
  const std::int32_t step = FCellGrid->StepCount();
  if (step >= MaxPlotSteps) return;
  Chart1->SetDataColor(clRed);
  Chart1->DrawTo(static_cast<double>(step), static_cast<double>(result.Max * TExtended(10)));
  Chart1->Show();
}

}  // namespace sa
