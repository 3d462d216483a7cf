// The step count's label: a new count set, measured and painted, as on every tick.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QWidget>

#include "CountLabel.h"
#include "TahomaFont.h"
#include "WidgetBench.h"

namespace {

void BM_CountLabelNewCount(benchmark::State& state) {
  QWidget window;
  window.setFont(sa::TahomaFont(10));
  sa::TCountLabel label(&window, 150, 10);
  window.resize(200, 40);
  window.show();
  QImage picture(200, 40, QImage::Format_ARGB32_Premultiplied);
  int count = 1000;
  for (auto _ : state) {
    label.setText(QString::number(++count));
    label.render(&picture);
    benchmark::DoNotOptimize(picture.bits());
  }
}
BENCHMARK(BM_CountLabelNewCount)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunWidgetBenchmarks(argc, argv); }
