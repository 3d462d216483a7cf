// The step on the window's own canvas, which keeps a record per cell square, and a frame of the
// panel rendered from it; linked into core_bench, so that the figures share its floor.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "SquareCanvas.h"
#include "StepRun.h"

template <>
sa::TSquareCanvas bench::PanelCanvas() {
  return {sa::design::PanelSize, sa::design::PanelSize, sa::TCellGrid::CellSpacing};
}

namespace {

using SquareRun = bench::Run<sa::TSquareCanvas>;

void BM_Step67x67(benchmark::State& state) { bench::StepBackToBack<sa::TSquareCanvas>(state); }
BENCHMARK(BM_Step67x67)->Unit(benchmark::kMicrosecond);

void BM_Step67x67AfterSleep(benchmark::State& state) {
  bench::StepAfterSleep<sa::TSquareCanvas>(state);
}
BENCHMARK(BM_Step67x67AfterSleep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A frame's worth of pixels: the panel's visible inside rendered from the square canvas into
// a window-wide image, at `state.range(0)` device pixels to 100 pixels.
void BM_RenderPanel(benchmark::State& state) {
  SquareRun run;
  run.grid.Step(run.canvas);
  const int percent = static_cast<int>(state.range(0));
  const int size = sa::design::PanelInside * percent / 100;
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
  sa::TSquareCanvas canvas = bench::PanelCanvas<sa::TSquareCanvas>();
  sa::TCellGrid grid(sa::design::PanelSize, sa::design::PanelSize);
  grid.SetupCells(canvas);
  for (auto _ : state) {
    grid.ResetCells(canvas);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Setup67x67)->Unit(benchmark::kMicrosecond);

}  // namespace
