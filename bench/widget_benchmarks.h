#pragma once

// The main of a benchmark of widgets: they need the application object, offscreen unless told
// otherwise.

#include <benchmark/benchmark.h>

#include <QApplication>

namespace orvane::bench {

inline int runWidgetBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace orvane::bench
