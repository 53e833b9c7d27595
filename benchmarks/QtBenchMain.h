#pragma once
// The main of every benchmark program: Google Benchmark inside a QApplication.

#include <QApplication>
#include <QByteArray>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

namespace bench {

/// Runs the registered benchmarks in a QApplication (offscreen unless a platform is set).
/// Prepare runs once the application exists, Finish after the last benchmark.
inline int RunQtBenchmarks(int argc, char** argv, const std::function<void()>& Prepare = {},
                           const std::function<void()>& Finish = {}) {
  if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  if (Prepare) Prepare();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (Finish) Finish();
  return 0;
}

}  // namespace bench
