// Cost of the chart's drawing: the whole picture with the run's full 999 segments, as after a
// resize or a change of the scales, and one frame that brings 16 new segments to the screen.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cmath>

#include "Chart.h"
#include "MaxValueChart.h"
#include "WidgetBench.h"

namespace {

double Course(int step) { return 10.0 * std::exp(-step / 150.0) * std::cos(step / 40.0); }

void BM_ChartWhole999Segments(benchmark::State& state) {
  sa::TChart chart(nullptr);
  sa::SetUpMaxValueChart(chart);
  for (int step = 1; step < 1000; ++step) chart.DrawTo(step, Course(step));
  QImage target(chart.size(), QImage::Format_RGB32);
  for (auto _ : state) {
    chart.SetCaption(chart.Caption());  // the scales and with them the whole plot are redrawn
    chart.render(&target);
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_ChartWhole999Segments)->Unit(benchmark::kMicrosecond);

void BM_ChartFrameOf16NewSegments(benchmark::State& state) {
  sa::TChart chart(nullptr);
  sa::SetUpMaxValueChart(chart);
  QImage target(chart.size(), QImage::Format_RGB32);
  int step = 0;
  for (auto _ : state) {
    if (step >= 999 - 16) {
      state.PauseTiming();
      chart.Clear();
      chart.MoveTo(0, 0);
      chart.render(&target);
      step = 0;
      state.ResumeTiming();
    }
    for (int i = 0; i < 16; ++i) {
      ++step;
      chart.DrawTo(step, Course(step));
    }
    chart.render(&target, QPoint(), QRegion(chart.PlotArea()));
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_ChartFrameOf16NewSegments)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunWidgetBenchmarks(argc, argv); }
