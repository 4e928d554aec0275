// The live session's translation road with an engine that answers at once:
// - an on-device run of a line of 200, 2,000 and 10,000 characters grown by a word each time
//   (earlier segments come from the segment cache);
// - segment cache inserts into a full cache of 200 and 2,000 entries (the eviction scan);
// - enqueue and apply of the newest line after 20, 600 and 5,000 earlier lines, which must not
//   grow with the earlier lines.
// Reported: time per operation.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>

#include "capture/capture_access_policy.h"
#include "foundation/main_thread.h"
#include "foundation/user_defaults.h"
#include "session/live_captures.h"
#include "session/translation_session_store.h"
#include "store_on_fakes.h"
#include "support/fake_audio_source.h"
#include "support/fake_speech_service.h"
#include "support/fake_spell_checker.h"
#include "support/fake_translation_engine.h"
#include "support/recording_synthesizer.h"
#include "support/recording_workspace.h"
#include "support/scheduler_main_thread_queue.h"
#include "translation/translation_segment_cache.h"

namespace {

using namespace orvane;

QCoreApplication& application() {
  static int argc = 1;
  static char name[] = "bench_translation_road";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

LanguageOption builtIn(const char* id) {
  for (const LanguageOption& option : LanguageOption::all()) {
    if (option.id == QLatin1String(id)) return option;
  }
  return {};
}

// A store on fakes, marked running, translating English into Spanish on the device.
struct Road : bench::StoreOnFakes {
  std::unique_ptr<TranslationSessionStore> store;

  Road() {
    application();
    store = std::make_unique<TranslationSessionStore>(dependencies());
    settle();
    store->setSourceLanguage(builtIn("en-US"));
    store->setTargetLanguage(builtIn("es-ES"));
    store->setIsRunning(true);
  }
  ~Road() {
    store->setIsRunning(false);
    store.reset();
    settle();
  }

  void settle() {
    for (int step = 0; step < 10000 && (scheduler.hasPostedWork() || scheduler.nextDueTime());
         ++step) {
      scheduler.runPending();
      scheduler.advance(std::chrono::milliseconds(1));
    }
  }

  CaptionLine line(const QString& text) const {
    CaptionLine made;
    made.id = QUuid::createUuid();
    made.sourceText = text;
    made.translatedText = QStringLiteral("Translating...");
    made.isFinal = true;
    return made;
  }

  // Queues the line as a final one and runs its translation to the end.
  void translate(const CaptionLine& value) {
    store->enqueueTranslation(value, builtIn("en-US"), builtIn("es-ES"), true, true, true,
                              std::nullopt);
    settle();
  }
};

QString words(int characters) {
  QString text;
  int index = 0;
  while (text.size() < characters) {
    text += QStringLiteral("word%1 ").arg(index++);
    if (index % 12 == 0) text += QStringLiteral("end. ");
  }
  return text.left(characters);
}

void BM_OnDeviceRunOfAGrowingLine(benchmark::State& state) {
  Road road;
  CaptionLine value = road.line(words(int(state.range(0))));
  road.store->setLines({value});
  road.translate(value);
  int grown = 0;
  for (auto _ : state) {
    value.sourceText += QStringLiteral(" more%1").arg(grown++);
    road.store->setLines({value});
    road.translate(value);
  }
}
BENCHMARK(BM_OnDeviceRunOfAGrowingLine)->Arg(200)->Arg(2000)->Arg(10000);

void BM_SegmentCacheInsertIntoAFullCache(benchmark::State& state) {
  TranslationSegmentCache cache;
  cache.capacity = int(state.range(0));
  for (int index = 0; index < cache.capacity; ++index) {
    cache.storeTranslation(QStringLiteral("value"), QStringLiteral("key %1").arg(index));
  }
  int next = cache.capacity;
  for (auto _ : state) {
    cache.storeTranslation(QStringLiteral("value"), QStringLiteral("key %1").arg(next++));
  }
}
BENCHMARK(BM_SegmentCacheInsertIntoAFullCache)->Arg(200)->Arg(2000);

void BM_EnqueueAndApplyTheNewestLine(benchmark::State& state) {
  Road road;
  QList<CaptionLine> lines;
  for (int index = 0; index < state.range(0); ++index) {
    lines.append(road.line(QStringLiteral("earlier line %1").arg(index)));
  }
  CaptionLine newest = road.line(QStringLiteral("the newest line"));
  lines.append(newest);
  road.store->setLines(std::move(lines));
  int round = 0;
  for (auto _ : state) {
    // A new text each time, so that the cache does not answer.
    state.PauseTiming();
    QList<CaptionLine> current = road.store->lines();
    current.last().sourceText = QStringLiteral("the newest line %1").arg(round++);
    newest = current.last();
    // Moved: a copy held here would make the store's first write copy every line.
    road.store->setLines(std::move(current));
    state.ResumeTiming();
    road.translate(newest);
  }
}
BENCHMARK(BM_EnqueueAndApplyTheNewestLine)->Arg(20)->Arg(600)->Arg(5000);

}  // namespace
