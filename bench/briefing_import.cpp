// A long transcript on an offscreen display, as a user brings it: the import page reading,
// checking and saving a text file of 1 MB and 20 MB (the second is over the limit and refused),
// and the transcript page opening a record of 1 MB and 20 MB and being scrolled to its end a
// few times. Counters: the longest the main thread went without running its event loop
// ("stall_ms", a 1-ms ticker's longest gap), the peak resident memory while it ran
// ("peak_mb"), and for the page the resident memory before it opened and after it closed
// ("before_mb", "after_mb"), and how long the page took to make and show ("open_ms").

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "briefing/briefing_store.h"
#include "foundation/background.h"
#include "foundation/scheduler.h"
#include "support/fake_desktop_appearance.h"
#include "ui/briefing/import_page.h"
#include "ui/briefing/transcript_page.h"

namespace {

using namespace orvane;

QApplication& application() {
  static int argc = 1;
  static char name[] = "bench_briefing_import";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: at exit the pools and views it served are already gone.
  static auto* app = new QApplication(argc, argv);
  return *app;
}

// A field of /proc/self/status in MB.
double statusMegabytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;
  }
  return 0;
}

void resetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

// Runs the event loop until `done`, ticking every millisecond; the longest gap between ticks.
double runMeasuringStall(const std::function<void()>& start, const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0;
  qint64 longest = 0;
  QTimer ticker;
  ticker.setTimerType(Qt::PreciseTimer);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  ticker.start(1);
  QTimer::singleShot(0, start);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  ticker.stop();
  longest = std::max(longest, clock.nsecsElapsed() - last);
  return double(longest) / 1e6;
}

// Lines of a briefing, `bytes` of UTF-8 (three bytes a character).
QByteArray briefingText(qsizetype bytes) {
  const QByteArray line =
      QStringLiteral(
          "研修制度は入社後三か月の集合研修があり、配属は本人の希望を聞いて決まります。\n")
          .toUtf8();
  QByteArray text;
  text.reserve(bytes + line.size());
  while (text.size() < bytes) text += line;
  return text;
}

void BM_ImportTextFile(benchmark::State& state) {
  application();
  QTemporaryDir dir;
  QtScheduler scheduler;
  BackgroundPool pool(2);
  BriefingStore store(dir.filePath(QStringLiteral("Briefings")), scheduler);
  const QString file = dir.filePath(QStringLiteral("transcript.txt"));
  {
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(briefingText(state.range(0)));
  }
  double stall = 0;
  double peak = 0;
  bool saved = false;
  for (auto _ : state) {
    ImportPageModel page(
        store, {.chooser = nullptr, .duration = {}, .transcribe = {}, .pool = &pool}, scheduler);
    page.setFiles({file});
    malloc_trim(0);
    resetPeak();
    bool started = false;
    stall = runMeasuringStall(
        [&] {
          page.startImport();
          started = true;
        },
        [&] { return started && !page.isRunning(); });
    page.setCompany(QStringLiteral("ACME"));
    if (page.canSave()) {
      stall = std::max(stall, runMeasuringStall([&] { page.save(); },
                                                [&] { return page.saved() || page.message(); }));
      saved = page.saved();
    }
    peak = statusMegabytes("VmHWM");
  }
  state.counters["stall_ms"] = stall;
  state.counters["peak_mb"] = peak;
  state.counters["saved"] = saved ? 1 : 0;
}
BENCHMARK(BM_ImportTextFile)
    ->Arg(1'000'000)
    ->Arg(20'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A record of `bytes` in segments of at most 2 MB, as imports of the largest accepted files
// leave it.
BriefingRecord recordOf(qsizetype bytes) {
  BriefingRecord record;
  record.id = QUuid::createUuid();
  record.company = QStringLiteral("ACME");
  const QDateTime start(QDate(2025, 3, 5), QTime(10, 0));
  for (qsizetype left = bytes, i = 0; left > 0; left -= 2'000'000, ++i) {
    record.segments.append({QUuid::createUuid(), start.addSecs(i * 60), start.addSecs(i * 60 + 60),
                            QString::fromUtf8(briefingText(std::min<qsizetype>(left, 2'000'000))),
                            QStringLiteral("import:part.txt")});
  }
  return record;
}

void BM_TranscriptPage(benchmark::State& state) {
  application();
  test::FakeDesktopAppearance appearance(true, true);
  // What any first page costs once (fonts, styles) is paid before the measure.
  {
    TranscriptPage warmUp(
        recordOf(1000), [] {}, appearance);
    warmUp.show();
    QApplication::processEvents();
  }
  const BriefingRecord record = recordOf(state.range(0));
  double stall = 0;
  double peak = 0;
  double before = 0;
  double after = 0;
  double open = 0;
  for (auto _ : state) {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    before = statusMegabytes("VmRSS");
    resetPeak();
    std::unique_ptr<TranscriptPage> page;
    // Open, ten times to the end of what is there as a reader dragging the bar down, close.
    int step = 0;
    bool closed = false;
    stall = runMeasuringStall(
        [&] {
          QElapsedTimer clock;
          clock.start();
          page = std::make_unique<TranscriptPage>(
              record, [] {}, appearance);
          page->resize(740, 600);
          page->show();
          open = double(clock.nsecsElapsed()) / 1e6;
        },
        [&] {
          if (!page || closed) return closed;
          if (step++ < 10) {
            QScrollBar* bar = page->transcript()->verticalScrollBar();
            bar->setValue(bar->maximum());
            return false;
          }
          peak = statusMegabytes("VmHWM");
          page.reset();
          closed = true;
          return false;
        });
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    after = statusMegabytes("VmRSS");
  }
  state.counters["stall_ms"] = stall;
  state.counters["open_ms"] = open;
  state.counters["peak_mb"] = peak;
  state.counters["before_mb"] = before;
  state.counters["after_mb"] = after;
}
BENCHMARK(BM_TranscriptPage)
    ->Arg(1'000'000)
    ->Arg(20'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
