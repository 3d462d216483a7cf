// Time of one averaging step on the main window's 67 x 67 grid, painting every cell: back to
// back, and as the window runs it, each step after the thread has slept for most of a tick.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "BitmapCanvas.h"
#include "CellGrid.h"

namespace {

using Clock = std::chrono::steady_clock;

// A grid as the window's, stepped on `canvas`; a run of thousands of steps evens the values out,
// so a fresh start every 5000 keeps every step real.
template <typename TCanvas>
struct Run {
  TCanvas canvas{404, 404};
  sa::TCellGrid grid{404, 404};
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

// Each step follows a sleep of 0.9 ms, as between two ticks of the window; only Step is timed.
template <typename TCanvas>
void StepAfterSleep(benchmark::State& state) {
  Run<TCanvas> run;
  for (auto _ : state) {
    run.RestartWhenEvenedOut();
    std::this_thread::sleep_for(std::chrono::microseconds(900));
    const auto start = Clock::now();
    benchmark::DoNotOptimize(run.grid.Step(run.canvas));
    benchmark::ClobberMemory();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}

void BM_Step67x67(benchmark::State& state) { StepBackToBack<sa::TBitmapCanvas>(state); }
BENCHMARK(BM_Step67x67)->Unit(benchmark::kMicrosecond);

void BM_Step67x67AfterSleep(benchmark::State& state) { StepAfterSleep<sa::TBitmapCanvas>(state); }
BENCHMARK(BM_Step67x67AfterSleep)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Setup67x67(benchmark::State& state) {
  sa::TBitmapCanvas canvas(404, 404);
  sa::TCellGrid grid(404, 404);
  grid.SetupCells(canvas);
  for (auto _ : state) {
    grid.ResetCells(canvas);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Setup67x67)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
