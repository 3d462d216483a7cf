// The real main window against the floor of its toolkit, shown on whatever display Qt is given
// (under Xvfb: xvfb-run -a -s -noreset build-test/bench/window_bench).
//
// The floor is a bare shown window whose only work is the same 1 ms timer with an empty handler;
// beside it a run of the window's grid alone (TCellRun, on its thread of its own as the window's
// run, watched by no window), with nothing shown; and that run again while a widget of the count
// label's size and place is repainted at the frame rate, and nothing else: the least any window
// pays that shows a number changing in every frame; and that with a widget of the panel's inside
// repainted whole too, in one colour: the least for a panel that changes everywhere, as it does
// for the first few thousand steps after a set-up. Floor, step, step with frames and main window
// take turns, twice each, and for each the bench prints ticks (steps) per second, the share of
// one core the process used (its CPU time over the wall time), ticks lost (expirations merged
// into a later one because the thread was busy) and the longest gap between two handled ticks;
// the main window's share less the step's is the display's own cost, and less the step's with
// frames its cost above each least. Five runs of 1000 steps from a new set-up then measure the
// rate while the chart grows.
//
// Then three runs of 3000 steps from a new set-up, while the picture changes everywhere: ticks
// lost a second, how long a frame takes from its beginning (Frame) to its end (Presented), and
// how long the window's painting and sending take in it.
//
// It says whether an accessibility bridge was active. For the figures with one, as with a
// screen reader: tests/ui/with_accessibility.sh build-test/bench/window_bench
#ifdef _WIN32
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
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "CellForm.h"
#include "CellGrid.h"
#include "CellRun.h"
#include "ErrorBoxApplication.h"
#include "FormDesign.h"
#include "FrameClock.h"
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

// The application, noting when each update request of a window begins (a frame, where the frame
// clock asked for it) and timing each update of a widget (the window's painting and sending).
class TTimedApplication : public sa::TApplication {
 public:
  using sa::TApplication::TApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (!Timing || event->type() != QEvent::UpdateRequest)
      return sa::TApplication::notify(receiver, event);
    const double start = Now();
    if (receiver->isWindowType()) {
      UpdateBegan = start;
      return sa::TApplication::notify(receiver, event);
    }
    const bool handled = sa::TApplication::notify(receiver, event);
    Paints.push_back(Now() - start);
    return handled;
  }
  bool Timing = false;
  double UpdateBegan = 0;
  std::vector<double> Paints;  // seconds
};

// The share `part` (0 .. 1) of the durations that are at most the figure returned.
double Quantile(std::vector<double> values, double part) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(part * static_cast<double>(values.size() - 1))];
}

// Runs the event loop for `seconds`.
void RunFor(double seconds) {
  QEventLoop loop;
  QTimer end;
  end.setSingleShot(true);
  end.setTimerType(Qt::PreciseTimer);
  QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
  end.start(static_cast<int>(seconds * 1000));
  loop.exec();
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
  const std::uint64_t lostBefore = timer.LostTicks();
  const double cpuBefore = CpuSeconds();
  const double wallBefore = Now();
  RunFor(seconds);
  figures.wall = Now() - wallBefore;
  figures.cpu = CpuSeconds() - cpuBefore;
  figures.lost = timer.LostTicks() - lostBefore;
  QObject::disconnect(meter);
  return figures;
}

// Lets `run`, which goes, step for `seconds` while the event loop runs, and measures what the
// process did meanwhile: the run's steps, its ticks lost and the longest gap between its ticks.
Figures MeasureRun(sa::TCellRun& run, double seconds) {
  Figures figures;
  // Kept on the run's thread; read once its LostTicks, which waits for that thread, is back.
  double last = -1, longestGap = 0;
  run.SetOnTick([&] {
    const double now = Now();
    if (last >= 0) longestGap = std::max(longestGap, now - last);
    last = now;
  });
  const std::int32_t stepsBefore = run.State().StepCount;
  const std::uint64_t lostBefore = run.LostTicks();
  const double cpuBefore = CpuSeconds();
  const double wallBefore = Now();
  RunFor(seconds);
  figures.wall = Now() - wallBefore;
  figures.cpu = CpuSeconds() - cpuBefore;
  figures.ticks = run.State().StepCount - stepsBefore;
  run.SetOnTick({});
  figures.lost = run.LostTicks() - lostBefore;
  figures.longestGap = longestGap;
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

int Steps(sa::TForm1& form) { return form.Run().State().StepCount; }

}  // namespace

int main(int argc, char** argv) {
  TTimedApplication application(argc, argv);
  Clock.start();
  // An accessibility bridge, where there is one, takes a moment to become active.
  RunFor(2.0);
  constexpr double PhaseSeconds = 4.0;
  constexpr int Rounds = 2;

  QWidget bare;
  bare.setWindowTitle(QStringLiteral("Floor"));
  bare.resize(sa::TForm1::LayoutSize);
  sa::TTimer floorTimer;
  floorTimer.SetInterval(sa::design::TickMilliseconds);
  QObject::connect(&floorTimer, &sa::TTimer::OnTimer, [] {});

  // The step alone, as the window's run makes it: a run of a grid of the panel's size on its
  // own thread, which no window watches, so that it waits for no frame. Each phase begins with
  // a new set-up: a run of thousands of steps evens the values out, and a phase makes fewer.
  sa::TCellRun stepRun(sa::design::PanelSize, sa::design::PanelSize, sa::design::TickMilliseconds,
                       1);
  stepRun.SetWatched(false);
  auto measureStep = [&](double seconds) {
    stepRun.NewSetup();
    stepRun.SetRunning(true);
    const Figures figures = MeasureRun(stepRun, seconds);
    stepRun.SetRunning(false);
    return figures;
  };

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
    stepOnly.Add(measureStep(PhaseSeconds));
    frameTimer.start(sa::TFrameClock::FrameMilliseconds);
    stepFrames.Add(measureStep(PhaseSeconds));
    panelFrames = true;
    stepPanelFrames.Add(measureStep(PhaseSeconds));
    panelFrames = false;
    frameTimer.stop();
    bare.hide();

    form.show();
    form.B_setupClick();
    form.B_goClick();
    // Steady means after step 1000, when the chart takes no more points.
    RunUntil([&] { return Steps(form) > 1000; });
    real.Add(MeasureRun(form.Run(), PhaseSeconds));
    form.B_stopClick();
    form.hide();
  }

  // The rate while the chart grows, from a new set-up each time: the time and the process's CPU
  // time at the ticks after steps 1, 100, 900 and 999, on the run's thread, and the ticks lost
  // by then, read on the window's thread as soon after as it can.
  form.show();
  Figures early, late;
  constexpr std::array<int, 4> Marks{1, 100, 900, 999};
  for (int run = 0; run < 5; ++run) {
    form.B_setupClick();
    form.B_goClick();
    std::array<double, 4> at{}, cpuAt{};
    std::array<std::uint64_t, 4> lostAt{};
    std::array<bool, 4> marked{}, lostRead{};
    form.Run().SetOnTick([&] {
      const int step = form.Run().State().StepCount;
      const auto mark =
          static_cast<std::size_t>(std::find(Marks.begin(), Marks.end(), step) - Marks.begin());
      if (mark == Marks.size() || marked[mark]) return;
      marked[mark] = true;
      at[mark] = Now();
      cpuAt[mark] = CpuSeconds();
      QMetaObject::invokeMethod(
          &application,
          [&, mark] {
            lostAt[mark] = form.Run().LostTicks();
            lostRead[mark] = true;
          },
          Qt::QueuedConnection);
    });
    RunUntil(
        [&] { return std::all_of(lostRead.begin(), lostRead.end(), [](bool b) { return b; }); });
    form.Run().SetOnTick({});
    form.B_stopClick();
    // The run's thread is done with the marks once its LostTicks is back.
    form.Run().LostTicks();
    early.Add({at[1] - at[0], cpuAt[1] - cpuAt[0], 99, lostAt[1] - lostAt[0], 0});
    late.Add({at[3] - at[2], cpuAt[3] - cpuAt[2], 99, lostAt[3] - lostAt[2], 0});
  }

  // The first 3000 steps after a set-up, when every frame repaints much of the panel.
  Figures changing;
  std::vector<double> frames;  // seconds from each frame's beginning to its end
  QObject::connect(&form.Frames(), &sa::TFrameClock::Presented, [&] {
    if (application.Timing) frames.push_back(Now() - application.UpdateBegan);
  });
  for (int run = 0; run < 3; ++run) {
    form.B_setupClick();
    RunUntil([&] {
      return form.ShownVersion() == form.Run().State().Version && !form.Frames().Waiting();
    });
    application.Timing = true;
    const double start = Now(), cpu = CpuSeconds();
    const std::uint64_t lost = form.Run().LostTicks();
    form.B_goClick();
    RunUntil([&] { return Steps(form) >= 3000; });
    form.B_stopClick();
    changing.Add(
        {Now() - start, CpuSeconds() - cpu, Steps(form), form.Run().LostTicks() - lost, 0});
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
  std::printf("%-34s %7.1f lost a second  %zu frames: median %4.2f, 99%% %4.2f, longest %5.2f ms\n",
              "steps 1-3000, 3 runs", static_cast<double>(changing.lost) / changing.wall,
              frames.size(), 1e3 * Quantile(frames, 0.5), 1e3 * Quantile(frames, 0.99),
              1e3 * Quantile(frames, 1.0));
  const std::vector<double>& paints = application.Paints;
  std::printf("%-34s %zu paints in them: median %4.2f, 99%% %4.2f, longest %5.2f ms\n",
              "steps 1-3000, 3 runs", paints.size(), 1e3 * Quantile(paints, 0.5),
              1e3 * Quantile(paints, 0.99), 1e3 * Quantile(paints, 1.0));
#ifdef _WIN32
  // There the timer is Qt's own: it says not how many ticks it merged.
  std::printf("%-34s ticks lost are not measured on Windows\n", "steps 1-3000, 3 runs");
#endif
  return 0;
}
