#include "CellForm.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <exception>
#include <iterator>

#include "Accessibility.h"
#include "AccessibleField.h"
#include "CellImage.h"
#include "Chart.h"
#include "CountLabel.h"
#include "ErrorBoxApplication.h"
#include "MaxValueChart.h"
#include "TahomaFont.h"

namespace sa {
namespace {

constexpr QRect Rect(const design::TPlace& place) {
  return QRect(place.Left, place.Top, place.Width, place.Height);
}
constexpr QPoint Point(const design::TPoint& place) { return QPoint(place.Left, place.Top); }

// A push button that Enter clicks while it has the focus, as Space does. Not by the toolkit's
// auto-default, which makes the focused button the window's default button, and a screen reader
// then names one (Orca's status command: "Default button is ..."): no button is one.
class TEnterButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
      click();
    else
      QPushButton::keyPressEvent(event);
  }
};

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QRect& geometry) {
  auto* button = new TEnterButton(caption, parent);
  button->setGeometry(geometry);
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
          this, [this] { return RunStatus(FRun->State()); }, QStringLiteral("Running")) {
  CreateComponents();
  FormCreate();
  Connect(Edit_alpha, &QLineEdit::textChanged, &TForm1::Edit_alphaChange);
  connect(&FFrames, &TFrameClock::Frame, this, &TForm1::ShowFrame);
  connect(&FFrames, &TFrameClock::Presented, this, &TForm1::FramePresented);
  // The run starts going; there is nothing to tell before anyone listens. Its first step waits
  // until the set-up is on the screen.
  Tell(FRun->SetRunning(true), TTelling::Untold);
  FAnnouncements.Watch(lbl_Steps, QAccessible::Name);
  FAnnouncements.Watch(ZeichenPanel, QAccessible::Description);
  FAnnouncements.Watch(Chart1, QAccessible::Description);
}

QString TForm1::ModeText() const {
  switch (FMode) {
    case TRunMode::Running:
      return QStringLiteral("Running");
    case TRunMode::Paused:
      return QStringLiteral("Paused");
    case TRunMode::PausedAtZero:
      return QStringLiteral("Paused because every value is 0");
  }
  return QString();
}

QString TForm1::RunStatus(const TRunState& state) {
  const QString step = QString::number(state.StepCount);
  switch (state.Mode) {
    case TRunMode::Running:
      return QStringLiteral("Running, step %1").arg(step);
    case TRunMode::Paused:
      return QStringLiteral("Paused at step %1").arg(step);
    case TRunMode::PausedAtZero:
      return QStringLiteral("Paused at step %1, every value is 0").arg(step);
  }
  return QString();
}

void TForm1::SetRunning(bool running) { Tell(FRun->SetRunning(running)); }

void TForm1::Tell(const TRunState& state, TTelling telling) {
  FFrames.Request();
  const bool newSetup = state.Setup != FToldSetup;
  if (!newSetup && state.Mode == FMode) return;
  FToldSetup = state.Setup;
  FMode = state.Mode;
  // Told at once by the toolkit, where it is another; the next frame tells the count and the
  // pictures as they are then.
  lbl_Steps->setAccessibleDescription(ModeText());
  // What a screen reader says after the window's name as the window comes up (Orca 43): the
  // run's state at start-up, once. Left after it, Orca 48 would say each later change of it
  // before the notification that tells the same.
  setAccessibleDescription(telling == TTelling::Untold ? ModeText() : QString());
  FAnnouncements.Urge();
  if (telling == TTelling::Untold) return;
  const bool running = state.Mode == TRunMode::Running;
  if (newSetup)
    FSpoken.Announce(running ? QStringLiteral("New set-up") : QStringLiteral("New set-up, paused"));
  else
    FSpoken.Announce(running ? QStringLiteral("Running") : RunStatus(state));
}

void TForm1::RunChanged() { Tell(FRun->State()); }

void TForm1::ShowFrame() {
  const TRunState state = FRun->Take(CellImage->Picture(), FPoints);
  FShownVersion = state.Version;
  CellImage->Show(state.LatestStep, FRun->ColCount(), FRun->RowCount());
  // After a set-up the count stays until its first step.
  if (state.LatestStep) lbl_Steps->setText(QString::number(state.StepCount));
  if (state.Setup != FShownSetup) {
    FShownSetup = state.Setup;
    ChartNewSetup();
  }
  if (!FPoints.empty()) {
    Chart1->SetDataColor(clRed);
    for (const TChartPoint& point : FPoints) Chart1->DrawTo(point.X, point.Y);
    Chart1->Show();
  }
}

void TForm1::FramePresented() {
  FAnnouncements.FramePresented();
  FRun->Shown(FShownVersion);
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
  // Larger it may become, every control keeping its place; smaller, it would cut them off.
  setMinimumSize(LayoutSize);
  setFont(TahomaFont(10));
  // The button face behind everything, and the texts on it in the button text's colour.
  QPalette background = palette();
  background.setColor(QPalette::Window, background.color(QPalette::Button));
  background.setColor(QPalette::WindowText, background.color(QPalette::ButtonText));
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
  lbl_Steps = new TCountLabel(this, design::lbl_Steps.Right(), design::lbl_Steps.Top);
  lbl_Steps->setText(QStringLiteral("lbl_Steps"));
  lbl_timesteps = MakeLabel(this, QStringLiteral(": timesteps"), Point(design::lbl_timesteps));
  // The caption labels the count for assistive technology, named as a person says it.
  lbl_timesteps->setBuddy(lbl_Steps);
  lbl_timesteps->setAccessibleName(QStringLiteral("timesteps"));
  Edit_alpha = new QLineEdit(QStringLiteral("2"), this);
  MakeFieldAccessible(Edit_alpha);
  Edit_alpha->setGeometry(Rect(design::Edit_alpha));
  Label2 = MakeLabel(this, QStringLiteral(": alpha scale"), Point(design::Label2));
  // The caption names the field for assistive technology, as a person says it.
  Label2->setBuddy(Edit_alpha);
  Label2->setAccessibleName(QStringLiteral("alpha scale"));
  Edit_alpha->setAccessibleName(Label2->accessibleName());
  Chart1 = new TChart(this);
  Chart1->move(design::Chart1.Left, design::Chart1.Top);

  for (std::size_t i = 1; i < std::size(design::TabOrder); ++i)
    setTabOrder(Focusable(design::TabOrder[i - 1]), Focusable(design::TabOrder[i]));
  Focusable(design::TabOrder[0])->setFocus();

  Connect(B_setup, &QPushButton::clicked, &TForm1::B_setupClick);
  Connect(B_start, &QPushButton::clicked, &TForm1::B_startClick);
  Connect(B_stop, &QPushButton::clicked, &TForm1::B_stopClick);
  Connect(B_go, &QPushButton::clicked, &TForm1::B_goClick);
}

QWidget* TForm1::Focusable(design::TFocusable control) const {
  switch (control) {
    case design::TFocusable::B_setup:
      return B_setup;
    case design::TFocusable::Edit_alpha:
      return Edit_alpha;
    case design::TFocusable::B_start:
      return B_start;
    case design::TFocusable::B_stop:
      return B_stop;
    case design::TFocusable::B_go:
      return B_go;
  }
  return nullptr;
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
  // The grid and its first set-up, on the run's side.
  FRun = std::make_unique<TCellRun>(ZeichenPanel->width(), ZeichenPanel->height(),
                                    design::TickMilliseconds);
  connect(FRun.get(), &TCellRun::Changed, this, &TForm1::RunChanged, Qt::QueuedConnection);
  CellImage = new TCellImage(FPanelInside, ZeichenPanel->width(), ZeichenPanel->height(),
                             TCellGrid::CellSpacing);
  CellImage->move(0, 0);
  MakePanelAccessible();
  ChartFirstSetup();
  // The set-up is taken now, so that the window's first paint shows it. Qt paints every widget
  // double-buffered already; the panel needs no switch for it.
  ShowFrame();
}

void TForm1::FormDestroy() {
  // The run ends before anything it hands its state to goes.
  FRun.reset();
  delete CellImage;
  CellImage = nullptr;
  delete ZeichenPanel;
  ZeichenPanel = nullptr;
}

void TForm1::B_setupClick() {
  const TRunState state = FRun->NewSetup();
  // The new values are no zeros: a run paused for them is only paused now.
  Tell(state);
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

std::optional<TExtended> TForm1::AlphaNumber() {
  try {
    return FAlphaValue.StrToFloat(Edit_alpha->text());
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

void TForm1::ShowAlphaState() {
  const bool number = AlphaNumber().has_value();
  QPalette look = palette();
  if (!number) {
    // Tinted red, in any scheme: a mix of the field's own ground with red.
    const QColor base = look.color(QPalette::Base);
    look.setColor(QPalette::Base,
                  QColor((base.red() * 3 + 255) / 4, base.green() * 3 / 4, base.blue() * 3 / 4));
  }
  Edit_alpha->setPalette(look);
  // The tooltip first: the toolkit tells a change of the description with the description as
  // it reads it then, which is the tooltip where the description is empty.
  Edit_alpha->setToolTip(number ? QString() : NotANumber(Edit_alpha->text()));
  Edit_alpha->setAccessibleDescription(number ? QString() : QStringLiteral("not a number"));
}

QString TForm1::NotANumber(const QString& text) {
  return QStringLiteral(
             "\u201C%1\u201D is not a number. The alpha scale takes a number, such as 2 "
             "or 0.5.")
      .arg(QString(text).replace(QChar(0), QChar::ReplacementCharacter));
}

void TForm1::Resume() {
  const std::optional<TExtended> alpha = AlphaNumber();
  if (!alpha) {
    // The run stays paused; the field is where the user mends it.
    ShowErrorMessage(NotANumber(Edit_alpha->text()));
    Edit_alpha->setFocus();
    Edit_alpha->selectAll();
    return;
  }
  FRun->SetAlpha(*alpha);
  SetRunning(true);
}

void TForm1::B_startClick() { Resume(); }

void TForm1::B_goClick() { Resume(); }

void TForm1::B_stopClick() { SetRunning(false); }

void TForm1::Edit_alphaChange() {
  SetRunning(false);
  ShowAlphaState();
}

void TForm1::ChartFirstSetup() { SetUpMaxValueChart(*Chart1); }

void TForm1::ChartNewSetup() {
  Chart1->Clear();
  Chart1->MoveTo(0, 0);
}

}  // namespace sa
