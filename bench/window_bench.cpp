// The real main window against the floor of its toolkit, shown on whatever display Qt is given
// (under Xvfb: xvfb-run -a -s -noreset build-test/bench/window_bench).
//
// The floor is a bare shown window whose only work is the same 1 ms timer with an empty handler;
// beside it the same timer running only the step, on the window's grid and canvas, with nothing
// shown; and the step again while a widget of the count label's size and place is repainted at
// the frame rate, and nothing else: the least any window pays that shows a number changing in
// every frame; and that with a widget of the panel's inside repainted whole too, in one colour:
// the least for a panel that changes everywhere, as it does for the first few thousand steps
// after a set-up. Floor, step, step with frames and main window take turns, twice each, and for
// each the bench prints ticks (steps) per second, the share of one core the process used, ticks
// lost (expirations merged into a later one because the loop was busy) and the longest gap
// between two handled ticks; the main window's share less the step's is the display's own cost,
// and less the step's with frames its cost above each least. Five runs of 1000 steps from a new
// set-up then measure the rate while the chart grows.
//
// Then three runs of 3000 steps from a new set-up, while the picture changes everywhere: ticks
// lost a second, how long one update of the window takes to paint and send, and how long a tick
// takes with what the frames prepare after it.
//
// It says whether an accessibility bridge was active. For the figures with one, as with a
// screen reader: tests/ui/with_accessibility.sh build-test/bench/window_bench
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/resource.h>
#endif

#include <QAccessible>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "ErrorBoxApplication.h"
#include "CellForm.h"
#include "CellGrid.h"
#include "CellImage.h"
#include "FormDesign.h"
#include "FrameClock.h"
#include "SquareCanvas.h"
#include "Timer.h"

namespace {

double CpuSeconds() {
#ifdef _WIN32
  FILETIME created{}, exited{}, kernel{}, user{};
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  const auto hundredNanoseconds = [](const FILETIME& time) {
    return static_cast<double>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                               time.dwLowDateTime);
  };
  return (hundredNanoseconds(kernel) + hundredNanoseconds(user)) / 1e7;
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
#endif
}

struct Figures {
  double wall = 0;
  double cpu = 0;
  std::int64_t ticks = 0;
  std::uint64_t lost = 0;
  double longestGap = 0;  // seconds

  void Add(const Figures& other) {
    wall += other.wall;
    cpu += other.cpu;
    ticks += other.ticks;
    lost += other.lost;
    longestGap = std::max(longestGap, other.longestGap);
  }
  double Rate() const { return static_cast<double>(ticks) / wall; }
  double CpuPercent() const { return 100.0 * cpu / wall; }
  void PrintRate(const char* name) const {
    std::printf("%-34s %7.1f steps/s  %5.1f %% of one core  %5llu lost\n", name, Rate(),
                CpuPercent(), static_cast<unsigned long long>(lost));
  }
  void Print(const char* name) const {
    std::printf("%-34s %7.1f ticks/s  %5.1f %% of one core  %5llu lost  longest gap %5.2f ms\n",
                name, Rate(), CpuPercent(), static_cast<unsigned long long>(lost),
                1e3 * longestGap);
  }
};

QElapsedTimer Clock;

double Now() { return static_cast<double>(Clock.nsecsElapsed()) / 1e9; }

// The application, timing each update of a window (its painting and sending) and each tick of a
// timer watched by the event loop (the step, and what a frame prepares after it).
class TTimedApplication : public sa::TApplication {
 public:
  using sa::TApplication::TApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (!Timing || (type != QEvent::UpdateRequest && type != QEvent::SockAct))
      return sa::TApplication::notify(receiver, event);
    const double start = Now();
    const bool handled = sa::TApplication::notify(receiver, event);
    (type == QEvent::UpdateRequest ? Frames : Ticks).push_back(Now() - start);
    return handled;
  }
  bool Timing = false;
  std::vector<double> Frames;  // seconds
  std::vector<double> Ticks;
};

// The share `part` (0 .. 1) of the durations that are at most the figure returned.
double Quantile(std::vector<double> values, double part) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(part * static_cast<double>(values.size() - 1))];
}

// Lets `timer` run for `seconds` in the event loop and measures what the process did meanwhile.
Figures Measure(sa::TTimer& timer, double seconds) {
  Figures figures;
  double last = -1;
  const QMetaObject::Connection meter = QObject::connect(&timer, &sa::TTimer::OnTimer, [&] {
    const double now = Now();
    if (last >= 0) figures.longestGap = std::max(figures.longestGap, now - last);
    last = now;
    ++figures.ticks;
  });
  QEventLoop loop;
  QTimer end;
  end.setSingleShot(true);
  end.setTimerType(Qt::PreciseTimer);
  QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
  const std::uint64_t lostBefore = timer.LostTicks();
  const double cpuBefore = CpuSeconds();
  const double wallBefore = Now();
  end.start(static_cast<int>(seconds * 1000));
  loop.exec();
  figures.wall = Now() - wallBefore;
  figures.cpu = CpuSeconds() - cpuBefore;
  figures.lost = timer.LostTicks() - lostBefore;
  QObject::disconnect(meter);
  return figures;
}

void RunUntil(const std::function<bool()>& done) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done()) loop.quit();
  });
  poll.start(1);
  loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
  TTimedApplication application(argc, argv);
  Clock.start();
  // An accessibility bridge, where there is one, takes a moment to become active.
  {
    QEventLoop settle;
    QTimer::singleShot(2000, &settle, &QEventLoop::quit);
    settle.exec();
  }
  constexpr double PhaseSeconds = 4.0;
  constexpr int Rounds = 2;

  QWidget bare;
  bare.setWindowTitle(QStringLiteral("Floor"));
  bare.resize(sa::TForm1::LayoutSize);
  sa::TTimer floorTimer;
  floorTimer.SetInterval(sa::design::TickMilliseconds);
  QObject::connect(&floorTimer, &sa::TTimer::OnTimer, [] {});

  // The step alone, as the window runs it: on a grid of the panel's size and its square canvas.
  sa::TCellGrid stepGrid(sa::design::PanelSize, sa::design::PanelSize);
  sa::TSquareCanvas stepCanvas(sa::design::PanelSize, sa::design::PanelSize,
                               sa::TCellGrid::CellSpacing);
  stepGrid.SetupCells(stepCanvas);
  sa::TTimer stepTimer;
  stepTimer.SetInterval(sa::design::TickMilliseconds);
  QObject::connect(&stepTimer, &sa::TTimer::OnTimer, [&] {
    if (stepGrid.StepCount() >= 5000) {
      stepGrid.ResetCells(stepCanvas);
      stepGrid.SetStepCount(0);
    }
    stepGrid.Step(stepCanvas);
  });

  // A widget of the count's size on the bare window, a new colour each frame, at the frame
  // clock's rate.
  class TFrameFloor : public QWidget {
   public:
    using QWidget::QWidget;
    int Frame = 0;

   protected:
    void paintEvent(QPaintEvent*) override {
      QPainter(this).fillRect(rect(), QColor::fromRgb(static_cast<QRgb>(Frame) * 2654435761u));
    }
  };
  TFrameFloor frameFloor(&bare);
  frameFloor.setGeometry(sa::design::lbl_Steps.Left, sa::design::lbl_Steps.Top,
                         sa::design::lbl_Steps.Width, sa::design::lbl_Steps.Height);
  // And one of the panel's inside at its place, whose every pixel the frame changes too.
  TFrameFloor panelFloor(&bare);
  panelFloor.setGeometry(sa::design::ZeichenPanel.Left + sa::design::PanelEdge,
                         sa::design::ZeichenPanel.Top + sa::design::PanelEdge,
                         sa::design::PanelInside, sa::design::PanelInside);
  bool panelFrames = false;
  QTimer frameTimer;
  frameTimer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&frameTimer, &QTimer::timeout, [&] {
    ++frameFloor.Frame;
    frameFloor.update();
    if (!panelFrames) return;
    ++panelFloor.Frame;
    panelFloor.update();
  });

  sa::TForm1 form;
  form.SetRunning(false);

  Figures floor, stepOnly, stepFrames, stepPanelFrames, real;
  for (int round = 0; round < Rounds; ++round) {
    bare.show();
    RunUntil([&] { return bare.isVisible(); });
    floorTimer.SetEnabled(true);
    floor.Add(Measure(floorTimer, PhaseSeconds));
    floorTimer.SetEnabled(false);
    stepTimer.SetEnabled(true);
    stepOnly.Add(Measure(stepTimer, PhaseSeconds));
    frameTimer.start(sa::TFrameClock::FrameMilliseconds);
    stepFrames.Add(Measure(stepTimer, PhaseSeconds));
    panelFrames = true;
    stepPanelFrames.Add(Measure(stepTimer, PhaseSeconds));
    panelFrames = false;
    frameTimer.stop();
    stepTimer.SetEnabled(false);
    bare.hide();

    form.show();
    form.B_setupClick();
    form.B_goClick();
    // Steady means after step 1000, when the chart takes no more points.
    RunUntil([&] { return form.CellGrid().StepCount() > 1000; });
    real.Add(Measure(*form.Timer1, PhaseSeconds));
    form.B_stopClick();
    form.hide();
  }

  // The rate while the chart grows, from a new set-up each time.
  form.show();
  Figures early, late;
  for (int run = 0; run < 5; ++run) {
    form.B_setupClick();
    form.B_goClick();
    double mark = 0, cpuMark = 0;
    std::uint64_t lostMark = 0;
    const QMetaObject::Connection phases = QObject::connect(form.Timer1, &sa::TTimer::OnTimer, [&] {
      const int step = form.CellGrid().StepCount();
      if (step != 1 && step != 100 && step != 900 && step != 999) return;
      const double now = Now(), cpu = CpuSeconds();
      const std::uint64_t lost = form.Timer1->LostTicks();
      if (step == 100 || step == 999) {
        Figures& phase = step == 100 ? early : late;
        phase.Add({now - mark, cpu - cpuMark, 99, lost - lostMark, 0});
      }
      mark = now;
      cpuMark = cpu;
      lostMark = lost;
    });
    RunUntil([&] { return form.CellGrid().StepCount() >= 999; });
    QObject::disconnect(phases);
    form.B_stopClick();
  }

  // The first 3000 steps after a set-up, when every frame repaints much of the panel.
  Figures changing;
  for (int run = 0; run < 3; ++run) {
    form.B_setupClick();
    const double settled = Now() + 0.05;
    RunUntil([&] { return Now() > settled && !form.CellImage->FrameInProgress(); });
    application.Timing = true;
    const double start = Now(), cpu = CpuSeconds();
    const std::uint64_t lost = form.Timer1->LostTicks();
    form.B_goClick();
    RunUntil([&] { return form.CellGrid().StepCount() >= 3000; });
    form.B_stopClick();
    changing.Add({Now() - start, CpuSeconds() - cpu, 3000, form.Timer1->LostTicks() - lost, 0});
    application.Timing = false;
  }

  std::printf(
      "Platform '%s', accessibility bridge %s, %d rounds of %.0f s each for floor and "
      "main window\n",
      qPrintable(QGuiApplication::platformName()), QAccessible::isActive() ? "active" : "inactive",
      Rounds, PhaseSeconds);
  floor.Print("floor: bare window, empty handler");
  stepOnly.Print("the step alone, nothing shown");
  stepFrames.Print("the step, a count-sized repaint");
  stepPanelFrames.Print("the step, count and panel repainted");
  real.Print("main window, steady");
  std::printf("%-34s %7.3f x the floor's rate  %+5.1f points of one core\n",
              "main window against floor", real.Rate() / floor.Rate(),
              real.CpuPercent() - floor.CpuPercent());
  std::printf("%-34s %7.3f x the step's rate   %+5.1f points of one core\n", "display's own cost",
              real.Rate() / stepOnly.Rate(), real.CpuPercent() - stepOnly.CpuPercent());
  std::printf("%-34s %7.3f x the step's rate   %+5.1f points of one core\n",
              "a frame's least: count-sized paint", stepFrames.Rate() / stepOnly.Rate(),
              stepFrames.CpuPercent() - stepOnly.CpuPercent());
  std::printf("%-34s %7.3f x its rate          %+5.1f points of one core\n",
              "display above that least", real.Rate() / stepFrames.Rate(),
              real.CpuPercent() - stepFrames.CpuPercent());
  std::printf("%-34s %7.3f x the step's rate   %+5.1f points of one core\n",
              "and with a panel-sized paint", stepPanelFrames.Rate() / stepOnly.Rate(),
              stepPanelFrames.CpuPercent() - stepOnly.CpuPercent());
  std::printf("%-34s %7.3f x its rate          %+5.1f points of one core\n",
              "display above that least", real.Rate() / stepPanelFrames.Rate(),
              real.CpuPercent() - stepPanelFrames.CpuPercent());
  early.PrintRate("steps 1-100 (chart almost empty)");
  late.PrintRate("steps 900-999 (chart 900+ segments)");
  changing.PrintRate("steps 1-3000, 3 runs");
  const std::vector<double>& frames = application.Frames;
  std::printf("%-34s %7.1f lost a second  %zu frames: median %4.2f, 99%% %4.2f, longest %5.2f ms\n",
              "steps 1-3000, 3 runs", static_cast<double>(changing.lost) / changing.wall,
              frames.size(), 1e3 * Quantile(frames, 0.5), 1e3 * Quantile(frames, 0.99),
              1e3 * Quantile(frames, 1.0));
#ifdef _WIN32
  // There the timer is Qt's own: it says not how many ticks it merged (the ticks lost above are
  // not measured), and its ticks come by no socket notifier, whose handling is timed here.
  std::printf("%-34s tick statistics are not available on Windows\n", "steps 1-3000, 3 runs");
#else
  const std::vector<double>& ticks = application.Ticks;
  std::printf("%-34s %zu ticks: median %4.2f, 99%% %4.2f, longest %5.2f ms\n",
              "steps 1-3000, 3 runs", ticks.size(), 1e3 * Quantile(ticks, 0.5),
              1e3 * Quantile(ticks, 0.99), 1e3 * Quantile(ticks, 1.0));
#endif
  return 0;
}
