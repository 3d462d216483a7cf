// Time of one averaging step on the main window's 67 x 67 grid, painting every cell: back to
// back, and as the window runs it, each step after the thread has slept for most of a tick. On
// the window's square canvas, and for comparison on a plain bitmap of the panel's size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "BitmapCanvas.h"
#include "CellGrid.h"
#include "SquareCanvas.h"

namespace {

using Clock = std::chrono::steady_clock;

// A grid as the window's, stepped on `canvas`; a run of thousands of steps evens the values out,
// so a fresh start every 5000 keeps every step real.
// A canvas of the panel's size.
template <typename TCanvas>
TCanvas PanelCanvas();
template <>
sa::TSquareCanvas PanelCanvas() {
  return {404, 404, sa::TCellGrid::CellSpacing};
}
template <>
sa::TBitmapCanvas PanelCanvas() {
  return {404, 404};
}

template <typename TCanvas>
struct Run {
  TCanvas canvas = PanelCanvas<TCanvas>();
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

// The reference for what a sleep costs on this machine by itself: a loop of independent
// integer operations that touches no memory (about as long as a step), back to back and after
// the same sleep. Like the step it is bound by how many operations the processor gets through,
// so its ratio is the floor of the step's: what the processor loses after waking, whatever the
// step does.
std::uint64_t BareLoop(std::uint64_t a) {
  std::uint64_t b = a + 1, c = a + 2, d = a + 3, e = a + 4, f = a + 5;
  for (std::uint64_t i = 0; i < 60000; ++i) {
    a += i;
    b ^= i;
    c += b;
    d ^= a;
    e += d;
    f ^= c;
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(c);
    benchmark::DoNotOptimize(d);
    benchmark::DoNotOptimize(e);
    benchmark::DoNotOptimize(f);
  }
  return a ^ b ^ c ^ d ^ e ^ f;
}

void BM_BareLoop(benchmark::State& state) {
  std::uint64_t value = 1;
  for (auto _ : state) value = BareLoop(value);
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMicrosecond);

void BM_BareLoopAfterSleep(benchmark::State& state) {
  std::uint64_t value = 1;
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::microseconds(900));
    const auto start = Clock::now();
    value = BareLoop(value);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_BareLoopAfterSleep)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Step67x67(benchmark::State& state) { StepBackToBack<sa::TSquareCanvas>(state); }
BENCHMARK(BM_Step67x67)->Unit(benchmark::kMicrosecond);

void BM_Step67x67AfterSleep(benchmark::State& state) { StepAfterSleep<sa::TSquareCanvas>(state); }
BENCHMARK(BM_Step67x67AfterSleep)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Step67x67Bitmap(benchmark::State& state) { StepBackToBack<sa::TBitmapCanvas>(state); }
BENCHMARK(BM_Step67x67Bitmap)->Unit(benchmark::kMicrosecond);

void BM_Step67x67BitmapAfterSleep(benchmark::State& state) {
  StepAfterSleep<sa::TBitmapCanvas>(state);
}
BENCHMARK(BM_Step67x67BitmapAfterSleep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A frame's worth of pixels: the panel's visible 400 x 400 rendered from the square canvas into
// a window-wide image, at `state.range(0)` device pixels to 100 pixels.
void BM_RenderPanel(benchmark::State& state) {
  Run<sa::TSquareCanvas> run;
  run.grid.Step(run.canvas);
  const int percent = static_cast<int>(state.range(0));
  const int size = 400 * percent / 100;
  const std::size_t wordsPerLine = 1024 * percent / 100;
  std::vector<std::uint32_t> window(wordsPerLine * (size + 20));
  std::vector<int> map(size);
  for (int i = 0; i < size; ++i) map[i] = (2 * i + 1) * 100 / (2 * percent);
  for (auto _ : state) {
    run.canvas.Render(window.data() + 10 * wordsPerLine + 10, wordsPerLine, map, map);
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderPanel)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_Setup67x67(benchmark::State& state) {
  sa::TSquareCanvas canvas = PanelCanvas<sa::TSquareCanvas>();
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
