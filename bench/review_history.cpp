// The review page's history: scanReports over 10 x 5, 100 x 50 and 1,000 x 50 company folders x
// reports on a temporary tree, one scan per iteration. Then the same scans dispatched to a
// background pool as the drawer does, timing only the main thread's share (starting the scan and
// taking its result): it should stay flat whatever the tree.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <utility>

#include "foundation/background.h"
#include "ui/workbench/review_history.h"

namespace {

using namespace orvane;

QCoreApplication& application() {
  static int argc = 1;
  static char name[] = "bench_review_history";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// One tree per shape, made once: `companies` folders of `reports` reports each.
const QString& tree(int companies, int reports) {
  static std::map<std::pair<int, int>, std::unique_ptr<QTemporaryDir>> trees;
  std::unique_ptr<QTemporaryDir>& dir = trees[{companies, reports}];
  if (!dir) {
    dir = std::make_unique<QTemporaryDir>();
    for (int company = 0; company < companies; ++company) {
      const QString folder = dir->path() + QStringLiteral("/Company %1").arg(company);
      QDir().mkpath(folder);
      for (int report = 0; report < reports; ++report) {
        const QString name = QStringLiteral("2024-%1-%2 %3-%4")
                                 .arg(1 + report % 12, 2, 10, QLatin1Char('0'))
                                 .arg(1 + company % 28, 2, 10, QLatin1Char('0'))
                                 .arg(report % 24, 2, 10, QLatin1Char('0'))
                                 .arg((company + report) % 60, 2, 10, QLatin1Char('0')) +
                             reviewReportSuffix();
        QFile file(folder + QLatin1Char('/') + name);
        file.open(QIODevice::WriteOnly);
        file.write("# report\n");
      }
    }
  }
  static QString path;
  path = dir->path();
  return path;
}

void scan(benchmark::State& state) {
  const QString root = tree(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  qsizetype found = 0;
  for (auto _ : state) {
    const QList<ReviewHistoryItem> items = scanReports(root);
    found = items.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["reports"] = static_cast<double>(found);
}

void mainThreadWhileScanning(benchmark::State& state) {
  application();
  const QString root = tree(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  BackgroundPool pool(2);
  for (auto _ : state) {
    bool done = false;
    auto result = std::make_shared<QList<ReviewHistoryItem>>();
    QElapsedTimer main;
    main.start();
    pool.dispatch([root, result] { *result = scanReports(root); },
                  [&done, result, &main] {
                    main.start();
                    benchmark::DoNotOptimize(result->size());
                    done = true;
                  });
    qint64 mainNanoseconds = main.nsecsElapsed();
    // The wait is the event loop's, free for everything else the main thread does.
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    mainNanoseconds += main.nsecsElapsed();
    state.SetIterationTime(static_cast<double>(mainNanoseconds) / 1e9);
  }
}

}  // namespace

BENCHMARK(scan)->Args({10, 5})->Args({100, 50})->Args({1000, 50})->Unit(benchmark::kMillisecond);
BENCHMARK(mainThreadWhileScanning)
    ->Args({10, 5})
    ->Args({100, 50})
    ->Args({1000, 50})
    ->UseManualTime()
    // The main thread's share is small next to the scan: a fixed count keeps the run short.
    ->Iterations(10)
    ->Unit(benchmark::kMicrosecond);
