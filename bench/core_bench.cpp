// Time of one averaging step on the main window's grid, painting every cell: back to
// back, and as the window runs it, each step after the thread has slept for most of a tick; and
// a loop that touches no memory, timed the same two ways, as this machine's own floor. With the
// window built, panel_bench.cpp adds the same on the window's square canvas.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "BitmapCanvas.h"
#include "StepRun.h"

template <>
sa::TBitmapCanvas bench::PanelCanvas() {
  return {sa::design::PanelSize, sa::design::PanelSize};
}

namespace {

using bench::Clock;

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
    std::this_thread::sleep_for(bench::SleepBetweenTicks);
    const auto start = Clock::now();
    value = BareLoop(value);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_BareLoopAfterSleep)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Step67x67Bitmap(benchmark::State& state) {
  bench::StepBackToBack<sa::TBitmapCanvas>(state);
}
BENCHMARK(BM_Step67x67Bitmap)->Unit(benchmark::kMicrosecond);

void BM_Step67x67BitmapAfterSleep(benchmark::State& state) {
  bench::StepAfterSleep<sa::TBitmapCanvas>(state);
}
BENCHMARK(BM_Step67x67BitmapAfterSleep)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
