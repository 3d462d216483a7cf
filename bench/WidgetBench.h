// What the benchmarks of widgets share: Google Benchmark's run inside a Qt application, offscreen
// unless told otherwise.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

namespace bench {

inline int RunWidgetBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
