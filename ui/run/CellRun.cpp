#include "CellRun.h"

#include <cassert>
#include <utility>

#include "TimeSlice.h"
#include "Timer.h"

namespace sa {

TCellRun::TCellRun(int width, int height, int tickMilliseconds, std::optional<std::uint32_t> seed)
    : FInterval(tickMilliseconds),
      FGrid(width, height),
      FPicture(width, height, TCellGrid::CellSpacing),
      FColCount(FGrid.ColCount()),
      FRowCount(FGrid.RowCount()) {
  if (seed) FGrid.UseFixedSeed(*seed);
  // Made before the thread starts, which then sees it whole.
  FGrid.SetupCells(FPicture);
  FGrid.SetStepCount(0);
  FState.Setup = 1;
  FState.Version = 1;
  FHoldFor = FState.Version;

  FThread.setObjectName(QStringLiteral("run"));
  FTicker = std::make_unique<QObject>();
  FTicker->moveToThread(&FThread);
  FThread.start();
  QMetaObject::invokeMethod(
      FTicker.get(),
      [this] {
        UseExtendedPrecision();
        // On time beside busy threads: on two cores with two busy loops and the X server there,
        // the main window's rate went from 0.978-0.989 to 0.989-1.000 x a bare 1 ms loop's
        // (bench/window_bench_loaded.sh, scales 1, 1.5 and 2, two rounds).
        UseShortTimeSlice();
        FTimer = new TTimer(FTicker.get());
        FTimer->SetInterval(FInterval);
        connect(FTimer, &TTimer::OnTimer, FTicker.get(), [this] { Timer1Timer(); });
      },
      Qt::BlockingQueuedConnection);
}

TCellRun::~TCellRun() {
  QMetaObject::invokeMethod(
      FTicker.get(),
      [this] {
        const std::lock_guard lock(FLock);
        delete FTimer;
        FTimer = nullptr;
      },
      Qt::BlockingQueuedConnection);
  FThread.quit();
  FThread.wait();
  // Qt's wait for the thread is hidden from ThreadSanitizer; the lock, which the thread's last
  // call held, tells it that everything the thread did comes before what follows.
  const std::lock_guard lock(FLock);
}

TRunState TCellRun::SetRunning(bool running) {
  TRunState state;
  {
    const std::lock_guard lock(FLock);
    const TRunMode mode = running ? TRunMode::Running : TRunMode::Paused;
    if (mode != FState.Mode && (running || FState.Mode != TRunMode::PausedAtZero)) {
      FState.Mode = mode;
      NewVersionLocked(TTelling::Always);
    }
    state = ReadLocked();
  }
  Rearm();
  return state;
}

TRunState TCellRun::NewSetup() {
  TRunState state;
  {
    const std::lock_guard lock(FLock);
    FGrid.ResetCells(FPicture);
    FGrid.SetStepCount(0);
    FState.StepCount = 0;
    FState.LatestStep.reset();
    ++FState.Setup;
    FPoints.clear();
    if (FState.Mode == TRunMode::PausedAtZero) FState.Mode = TRunMode::Paused;
    NewVersionLocked(TTelling::Always);
    FHoldFor = FState.Version;
    state = ReadLocked();
  }
  Rearm();
  return state;
}

void TCellRun::SetAlpha(TExtended alpha) {
  const std::lock_guard lock(FLock);
  FAlpha = alpha;
}

void TCellRun::Shown(std::uint64_t version) {
  {
    const std::lock_guard lock(FLock);
    if (version <= FShownVersion) return;
    FShownVersion = version;
  }
  Rearm();
}

void TCellRun::SetWatched(bool watched) {
  {
    const std::lock_guard lock(FLock);
    if (watched == FWatched) return;
    FWatched = watched;
  }
  Rearm();
}

TRunState TCellRun::State() const {
  const std::lock_guard lock(FLock);
  return ReadLocked();
}

TRunState TCellRun::Take(TSquareCanvas& picture, std::vector<TChartPoint>& points) {
  const std::lock_guard lock(FLock);
  picture.CopyPictureFrom(FPicture);
  points.clear();
  std::swap(points, FPoints);
  FToldChanged = false;
  return ReadLocked();
}

std::chrono::nanoseconds TCellRun::ArmedPeriod() const {
  return ReadOnRunThread([this] { return FTimer->ArmedPeriod(); });
}

std::uint64_t TCellRun::LostTicks() const {
  return ReadOnRunThread([this] { return FTimer->LostTicks(); });
}

std::chrono::nanoseconds TCellRun::TimeSlice() const {
  return ReadOnRunThread([] { return OwnTimeSlice(); });
}

void TCellRun::StepNow() {
  assert(QThread::currentThread() != &FThread);
  QMetaObject::invokeMethod(
      FTicker.get(),
      [this] {
        {
          const std::lock_guard lock(FLock);
          StepLocked();
        }
        Arm();
      },
      Qt::BlockingQueuedConnection);
}

void TCellRun::SetDrivenByHand(bool byHand) {
  {
    const std::lock_guard lock(FLock);
    FDrivenByHand = byHand;
  }
  Rearm();
}

void TCellRun::SetOnTick(std::function<void()> onTick) {
  const std::lock_guard hook(FHookLock);
  const std::lock_guard lock(FLock);
  FOnTick = std::move(onTick);
}

void TCellRun::Timer1Timer() {
  {
    // Held while it runs, so that a hook once replaced is never called again.
    const std::lock_guard hook(FHookLock);
    std::function<void()> onTick;
    {
      const std::lock_guard lock(FLock);
      if (GoesLocked()) onTick = FOnTick;
    }
    if (onTick) onTick();
  }
  bool goesOn = false;
  {
    const std::lock_guard lock(FLock);
    if (GoesLocked()) StepLocked();
    goesOn = GoesLocked();
  }
  // Paused, or waiting for the screen: the thread sleeps until a command wakes it.
  if (!goesOn) FTimer->SetEnabled(false);
}

void TCellRun::Arm() {
  bool goes = false;
  {
    const std::lock_guard lock(FLock);
    goes = GoesLocked();
  }
  if (FTimer) FTimer->SetEnabled(goes);
}

void TCellRun::Rearm() {
  QMetaObject::invokeMethod(
      FTicker.get(), [this] { Arm(); }, Qt::QueuedConnection);
}

void TCellRun::StepLocked() {
  // The alpha field's number is the step's to use; it scales nothing.
  static_cast<void>(FAlpha);
  // On the picture's own class, so that the cells' drawing is inlined.
  const TStepResult result = FGrid.Step(FPicture);
  if (result.Stopped) {
    if (FState.Mode != TRunMode::PausedAtZero) {
      FState.Mode = TRunMode::PausedAtZero;
      NewVersionLocked(TTelling::Always);
    }
    return;
  }
  FState.LatestStep = result;
  FState.StepCount = FGrid.StepCount();
  if (FState.StepCount < design::PlotSteps)
    FPoints.push_back(
        {static_cast<double>(FState.StepCount), static_cast<double>(result.Max * TExtended(10))});
  NewVersionLocked();
  // The count's start at 1 and the chart's first segment from the origin are seen too.
  if (FState.StepCount == 1) FHoldFor = FState.Version;
}

void TCellRun::NewVersionLocked(TTelling telling) {
  ++FState.Version;
  // A new set-up or mode is told however long the window has not taken: it is heard at once.
  if (std::exchange(FToldChanged, true) && telling == TTelling::IfUntold) return;
  emit Changed();
}

bool TCellRun::HeldLocked() const { return FWatched && FShownVersion < FHoldFor; }

TRunState TCellRun::ReadLocked() const {
  TRunState state = FState;
  state.Held = HeldLocked();
  return state;
}

}  // namespace sa
