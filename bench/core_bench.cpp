// Time of one averaging step on the main window's 67 x 67 grid, painting every cell.
#include <benchmark/benchmark.h>

#include "BitmapCanvas.h"
#include "CellGrid.h"

namespace {

void BM_Step67x67(benchmark::State& state) {
  sa::TBitmapCanvas canvas(404, 404);
  sa::TCellGrid grid(404, 404);
  grid.UseFixedSeed(1);
  grid.SetupCells(canvas);
  for (auto _ : state) {
    // A run of thousands of steps evens the values out; a fresh start keeps every step real.
    if (grid.StepCount() == 5000) {
      state.PauseTiming();
      grid.ResetCells(canvas);
      grid.SetStepCount(0);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(grid.Step(canvas));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * grid.ColCount() * grid.RowCount());
}
BENCHMARK(BM_Step67x67)->Unit(benchmark::kMicrosecond);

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
