// Steps per second and CPU share of the real main window, shown on whatever display Qt is given
// (under Xvfb: xvfb-run -a build/bench/window_bench). Five runs of 1000 steps from a new set-up
// measure the rate in the first 100 steps and in steps 900 to 999, when the chart holds 900 and
// more segments; then five seconds of steady running measure the rate and CPU share.
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <vector>

#include "Application.h"
#include "CellForm.h"
#include "Timer.h"

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Phase {
  double wall = 0;
  double cpu = 0;
  int steps = 0;
  void Print(const char* name) const {
    std::printf("%-34s %7.1f steps/s  %5.1f %% of one core  (%d steps in %.2f s)\n", name,
                steps / wall, 100.0 * cpu / wall, steps, wall);
  }
};

}  // namespace

int main(int argc, char** argv) {
  sa::TApplication application(argc, argv);
  sa::TForm1 form;
  form.show();

  constexpr int Runs = 5;
  constexpr double SteadySeconds = 5.0;
  QElapsedTimer clock;
  clock.start();
  Phase early, late, chartRuns, steady;
  double runStartWall = 0, runStartCpu = 0, markWall = 0, markCpu = 0;
  int run = 0;
  bool steadyPhase = false;

  QObject::connect(form.Timer1, &sa::TTimer::OnTimer, [&] {
    const int step = form.CellGrid().StepCount();
    const double wall = clock.nsecsElapsed() / 1e9;
    // Read only where a phase starts or ends, so that the measure costs next to nothing.
    const bool mark = steadyPhase ? wall - markWall >= SteadySeconds
                                  : step == 1 || step == 100 || step == 900 || step >= 999;
    if (!mark) return;
    const double cpu = CpuSeconds();
    if (steadyPhase) {
      if (wall - markWall >= SteadySeconds) {
        steady = {wall - markWall, cpu - markCpu, step - 1000};
        application.quit();
      }
      return;
    }
    if (step == 1) {
      runStartWall = markWall = wall;
      runStartCpu = markCpu = cpu;
    } else if (step == 100 || step == 999) {
      Phase& phase = step == 100 ? early : late;
      phase.wall += wall - markWall;
      phase.cpu += cpu - markCpu;
      phase.steps += step == 100 ? 99 : 99;
      if (step == 999) {
        chartRuns.wall += wall - runStartWall;
        chartRuns.cpu += cpu - runStartCpu;
        chartRuns.steps += 998;
      }
    } else if (step == 900) {
      markWall = wall;
      markCpu = cpu;
    } else if (step == 1000) {
      if (++run < Runs) {
        form.B_setupClick();
      } else {
        steadyPhase = true;
        markWall = wall;
        markCpu = cpu;
      }
    }
  });
  application.exec();

  std::printf("Main window on platform '%s', %d runs of 1000 steps, then %.0f s steady\n",
              qPrintable(QGuiApplication::platformName()), Runs, SteadySeconds);
  early.Print("steps 1-100 (chart almost empty)");
  late.Print("steps 900-999 (chart 900+ segments)");
  chartRuns.Print("steps 1-999 (chart growing)");
  steady.Print("steady, after step 1000");
  return 0;
}
