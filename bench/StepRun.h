// What the step benchmarks share: the window's grid on a canvas, stepped back to back or each
// step after a sleep of most of a tick.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "CellGrid.h"
#include "FormDesign.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// What a tick leaves the thread to sleep, as between two ticks of the window: all of it but
// the tenth a step takes.
inline constexpr auto SleepBetweenTicks =
    std::chrono::microseconds(sa::design::TickMilliseconds * 1000) * 9 / 10;

// A canvas of the panel's size; each benchmark file makes its own kind.
template <typename TCanvas>
TCanvas PanelCanvas();

// A grid as the window's, stepped on `canvas`; a run of thousands of steps evens the values out,
// so a fresh start every 5000 keeps every step real.
template <typename TCanvas>
struct Run {
  TCanvas canvas = PanelCanvas<TCanvas>();
  sa::TCellGrid grid{sa::design::PanelSize, sa::design::PanelSize};
  Run() {
    grid.UseFixedSeed(1);
    grid.SetupCells(canvas);
  }
  void RestartWhenEvenedOut() {
    if (grid.StepCount() < 5000) return;
    grid.ResetCells(canvas);
    grid.SetStepCount(0);
  }
};

template <typename TCanvas>
void StepBackToBack(benchmark::State& state) {
  Run<TCanvas> run;
  for (auto _ : state) {
    if (run.grid.StepCount() == 5000) {
      state.PauseTiming();
      run.RestartWhenEvenedOut();
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(run.grid.Step(run.canvas));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * run.grid.ColCount() * run.grid.RowCount());
}

// Each step follows SleepBetweenTicks; only Step is timed.
template <typename TCanvas>
void StepAfterSleep(benchmark::State& state) {
  Run<TCanvas> run;
  for (auto _ : state) {
    run.RestartWhenEvenedOut();
    std::this_thread::sleep_for(SleepBetweenTicks);
    const auto start = Clock::now();
    benchmark::DoNotOptimize(run.grid.Step(run.canvas));
    benchmark::ClobberMemory();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}

}  // namespace bench
