#pragma once

#include <QObject>
#include <QThread>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "CellGrid.h"
#include "Extended.h"
#include "RunState.h"
#include "SquareCanvas.h"

namespace sa {

class TTimer;

// The run of the averaging: the grid, its picture, the step count, the chart's points and
// whether it goes, on a thread of its own that steps on a precise periodic timer and never
// waits for the screen. The window gives it commands, each of which takes effect before the
// run's next step, and takes its latest state when the display asks for a frame; the run tells
// it, once until it takes it, that a new state waits (Changed).
//
// A set-up, and the first step after one, are seen before the run goes on: the run holds until
// the window tells it (Shown) that the screen shows that state, unless no one can see the window
// (SetWatched). Everything the run shares with the window is kept under one lock, which a step
// holds while it paints; the window holds it only to copy what it shows.
class TCellRun : public QObject {
  Q_OBJECT

 public:
  // A run of a grid for a drawing area of width x height pixels, ticking every
  // `tickMilliseconds`: its first set-up made (from `seed` instead of the clock where one is
  // given), paused, and its thread started.
  TCellRun(int width, int height, int tickMilliseconds,
           std::optional<std::uint32_t> seed = std::nullopt);
  // Ends the run's thread: once it returns, nothing of the run runs.
  ~TCellRun() override;
  TCellRun(const TCellRun&) = delete;
  TCellRun& operator=(const TCellRun&) = delete;

  // Commands from the window's thread; each returns the state it leaves. A run paused because
  // every value is 0 stays so when told to pause.
  TRunState SetRunning(bool running);
  // A new set-up on the cells: a new random start, the count at 0, the chart's points gone. A
  // run paused for its zeros is only paused now.
  TRunState NewSetup();
  // The alpha field's number. The step scales nothing by it.
  void SetAlpha(TExtended alpha);
  // The screen shows the state `version` now.
  void Shown(std::uint64_t version);
  // Whether anyone can see the window. While no one can, the run waits for no frame.
  void SetWatched(bool watched);

  // The latest state.
  TRunState State() const;
  // The latest state, its picture copied into `picture` (of the run's size and pitch), and the
  // chart's points made since the last Take in `points`.
  TRunState Take(TSquareCanvas& picture, std::vector<TChartPoint>& points);
  int ColCount() const { return FColCount; }
  int RowCount() const { return FRowCount; }

  int Interval() const { return FInterval; }
  // The period the system holds for the run's timer, 0 while it does not tick (paused or held),
  // and the ticks it merged into later ones since the run began.
  std::chrono::nanoseconds ArmedPeriod() const;
  std::uint64_t LostTicks() const;
  // The time slice the system gives the run's thread (ShortTimeSlice where it keeps one of a
  // thread's own), 0 where it keeps none.
  std::chrono::nanoseconds TimeSlice() const;

  // One tick now, on the run's thread, whether the run goes or not, as when a test drives the
  // run's clock; returns once it is done. Never from the run's own thread.
  void StepNow();
  // While driven by hand, the run's timer never ticks, going or not: only StepNow steps.
  void SetDrivenByHand(bool byHand);
  // Calls `onTick` on the run's thread before each step the timer's ticks make; once this
  // returns, a hook it replaced is not running and never runs again. Not from a hook.
  void SetOnTick(std::function<void()> onTick);
  // Runs `use` with the grid and its picture under the run's lock, on the calling thread, as
  // when a test places values or a benchmark reads them.
  template <typename TUse>
  decltype(auto) WithGrid(TUse&& use) {
    const std::lock_guard lock(FLock);
    return use(FGrid, FPicture);
  }

 signals:
  // A state waits that the window has not taken: emitted once until the next Take, and at each
  // new set-up and change of mode; on the run's thread or the commanding one, to be received on
  // the window's thread (a queued connection).
  void Changed();

 private:
  // What `read` reads on the run's thread, where the timer lives, under the run's lock: taken on
  // both sides, the lock orders the two threads for ThreadSanitizer too, which does not see Qt's
  // hand-over of the call.
  template <typename TRead>
  auto ReadOnRunThread(TRead read) const {
    decltype(read()) value{};
    { const std::lock_guard lock(FLock); }
    QMetaObject::invokeMethod(
        FTicker.get(),
        [&] {
          const std::lock_guard lock(FLock);
          value = read();
        },
        Qt::BlockingQueuedConnection);
    const std::lock_guard lock(FLock);
    return value;
  }
  // On the run's thread: a tick of the timer, and the timer armed as the state says.
  void Timer1Timer();
  void Arm();
  // Asks the run's thread to arm its timer as the state now says.
  void Rearm();
  // Each with the lock held.
  void StepLocked();
  enum class TTelling { IfUntold, Always };
  void NewVersionLocked(TTelling telling = TTelling::IfUntold);
  bool HeldLocked() const;
  bool GoesLocked() const {
    return FState.Mode == TRunMode::Running && !HeldLocked() && !FDrivenByHand;
  }
  TRunState ReadLocked() const;

  const int FInterval;
  mutable std::mutex FLock;
  TCellGrid FGrid;
  TSquareCanvas FPicture;
  const int FColCount;
  const int FRowCount;
  TRunState FState;
  std::vector<TChartPoint> FPoints;
  TExtended FAlpha = 2;
  std::uint64_t FHoldFor = 0;  // the state the screen must show before the run goes on
  std::uint64_t FShownVersion = 0;
  bool FWatched = true;
  bool FDrivenByHand = false;
  bool FToldChanged = false;  // Changed was emitted and the window has not taken since
  std::mutex FHookLock;
  std::function<void()> FOnTick;

  QThread FThread;
  // Lives on the run's thread, with the timer.
  std::unique_ptr<QObject> FTicker;
  TTimer* FTimer = nullptr;
};

}  // namespace sa
