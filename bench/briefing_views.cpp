// The briefing views on an offscreen display: a record card's refresh for transcripts of 6,000,
// 60,000 and 600,000 characters (a new record copy with the same segments, as a rename or a
// phase change brings, and one with a segment more), the minutes view for lists of 10, 100 and
// 1,000 items, and one live summary update after 100, 1,000 and 10,000 ingested lines.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimeZone>
#include <memory>

#include "briefing/briefing_session_controller.h"
#include "briefing/briefing_store.h"
#include "briefing/briefing_ui.h"
#include "briefing/briefing_workflow.h"
#include "foundation/scheduler.h"
#include "foundation/user_defaults.h"
#include "support/fake_desktop_appearance.h"
#include "ui/briefing/briefing_record_card.h"
#include "ui/briefing/briefing_session_views.h"
#include "ui/briefing/minutes_view.h"

namespace {

using namespace orvane;

// Times a record card, a minutes view and a live summary on real store, workflow and controller
// objects that run on a manual clock and whose AI requests all fail. The four benchmarks start
// from a Stores, which brings up the one QApplication, and prepare their records, minutes or lines
// before the timed loop. In the card and summary runs the view is built once and then refreshed in
// the loop; the minutes run builds and destroys a view per iteration. The views borrow from
// Stores, so it is declared first and outlives them.
const QDateTime kNow(QDate(2025, 3, 7), QTime(1, 0), QTimeZone::utc());

// The application is a function-local static: built on the first call, returned again by later
// ones. argc and argv are static too, because QApplication keeps references to them for its whole
// life. The platform variable must be set before the constructor runs, since that is when Qt picks
// its platform plugin.
QApplication& application() {
  static int argc = 1;
  static char name[] = "bench_briefing_views";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

// The request function ignores its arguments and completes with signInRequired, so no model is
// ever reached. The clock lambda holds the scheduler by reference, so the scheduler must outlive
// the returned service.
BriefingService failingService(UserDefaults& defaults, ManualScheduler& scheduler) {
  return BriefingService(
      [](AIRequest, double,
         CancellationToken) -> QCoro::Task<std::expected<QString, AssistFailure>> {
        co_return std::unexpected(AssistFailure(CloudFailure(CloudError::signInRequired())));
      },
      defaults, [&scheduler] { return scheduler.wallNow(); });
}

struct Stores {
  Stores() {
    // Widgets cannot be constructed before a QApplication exists, so it is brought up here, ahead
    // of the views in the benchmark bodies.
    application();
    scheduler.setWallNow(kNow);
    defaults = UserDefaults::inMemory();
    store = std::make_unique<BriefingStore>(dir.path(), scheduler);
    workflow = std::make_unique<BriefingWorkflow>(
        *store, failingService(*defaults, scheduler), scheduler,
        BriefingWorkflow::Providers{
            .persona = [](const QString&) { return BriefingPersona{}; },
            .background = [] { return QString(); },
            .memory = [] { return QString(); },
            .bank = [](const QString&) { return BriefingWorkflow::BankMaterial{}; }});
  }
  // Members are destroyed in reverse order: the workflow goes before the store it was given, both
  // before the scheduler, and the temporary directory is removed last.
  QTemporaryDir dir;
  ManualScheduler scheduler;
  std::unique_ptr<UserDefaults> defaults;
  std::unique_ptr<BriefingStore> store;
  std::unique_ptr<BriefingWorkflow> workflow;
  BriefingUI ui;
  test::FakeDesktopAppearance appearance{true, true};
};

// Whole sentences of 22 UTF-16 units are added, so sizes overshoot slightly. A full segment takes
// 273 of them, 6,006 units: 6,000 characters give one segment, 60,000 give ten with 60,016 units,
// and 600,000 give a hundred with 600,006.
BriefingRecord recordOf(qsizetype characters) {
  BriefingRecord record;
  record.id = QUuid::createUuid();
  record.company = QStringLiteral("ACME");
  const QString sentence = QStringLiteral("研修制度は入社後三か月の集合研修があります。");
  for (qsizetype done = 0, i = 0; done < characters; ++i) {
    QString text;
    while (text.size() < 6000 && done + text.size() < characters) text += sentence;
    done += text.size();
    // Segments start 600 s apart and last 500 s, so they never overlap: the third (i = 2) runs
    // from 1,200 s to 1,700 s after kNow.
    record.segments.append({QUuid::createUuid(), kNow.addSecs(i * 600), kNow.addSecs(i * 600 + 500),
                            text, QStringLiteral("live")});
  }
  return record;
}

void BM_CardRefreshSameSegments(benchmark::State& state) {
  Stores s;
  const BriefingRecord record = recordOf(state.range(0));
  BriefingRecordCard card(record, true,
                          {.store = *s.store,
                           .workflow = *s.workflow,
                           .ui = s.ui,
                           .chooser = nullptr,
                           .appearance = s.appearance,
                           .openUrl = nullptr});
  // The copy shares its segments with the original through Qt's implicit sharing, and changing the
  // company does not detach them.
  BriefingRecord renamed = record;
  int flip = 0;
  for (auto _ : state) {
    // The card starts as ACME and flip starts at 1 with Beta, so no call passes the name it
    // already has.
    renamed.company = (++flip % 2) ? QStringLiteral("Beta") : QStringLiteral("ACME");
    card.setRecord(renamed);
  }
  // Read once after the loop and set as a plain counter: a total for the run, not divided by
  // iterations.
  state.counters["counts"] = card.characterCounts();
}
BENCHMARK(BM_CardRefreshSameSegments)
    ->Arg(6'000)
    ->Arg(60'000)
    ->Arg(600'000)
    ->Unit(benchmark::kMicrosecond);

void BM_CardRefreshNewSegment(benchmark::State& state) {
  Stores s;
  BriefingRecord record = recordOf(state.range(0));
  BriefingRecordCard card(record, true,
                          {.store = *s.store,
                           .workflow = *s.workflow,
                           .ui = s.ui,
                           .chooser = nullptr,
                           .appearance = s.appearance,
                           .openUrl = nullptr});
  for (auto _ : state) {
    // The last segment grows by one character while the number of segments stays. If the card
    // shares the list, the non-const last() detaches it first, and that copy is timed too.
    record.segments.last().text += u'。';
    card.setRecord(record);
  }
}
BENCHMARK(BM_CardRefreshNewSegment)
    ->Arg(6'000)
    ->Arg(60'000)
    ->Arg(600'000)
    ->Unit(benchmark::kMicrosecond);

// An argument of 10 gives 10 business items and 10 prepared questions. The timed part covers the
// view's construction, the read of its minutes and its destruction.
void BM_MinutesView(benchmark::State& state) {
  Stores s;
  BriefingMinutes minutes;
  minutes.summary = QStringLiteral("ACME");
  for (int i = 0; i < state.range(0); ++i) {
    const QString item = QStringLiteral("研修制度は入社後三か月の集合研修があります %1").arg(i);
    minutes.business.append(item);
    minutes.preparedQuestions.append({item, QStringLiteral("answered"), item, item, {}});
  }
  for (auto _ : state) {
    MinutesView view(minutes, s.appearance, nullptr);
    benchmark::DoNotOptimize(view.minutes().business.size());
  }
}
BENCHMARK(BM_MinutesView)->Arg(10)->Arg(100)->Arg(1'000)->Unit(benchmark::kMillisecond);

void BM_LiveSummaryUpdate(benchmark::State& state) {
  Stores s;
  BriefingSessionController controller(*s.store, failingService(*s.defaults, s.scheduler),
                                       *s.defaults, s.scheduler,
                                       [](const QString&) { return BriefingPersona{}; });
  controller.setCompany(QStringLiteral("ACME"));
  QList<PreparedQuestion> questions;
  for (int q = 0; q < 12; ++q) {
    questions.append({QUuid::createUuid(), QStringLiteral("海外拠点%1について").arg(q)});
  }
  controller.setQuestions(questions);
  controller.beginCapture();
  QList<CaptionLine> lines;
  for (int i = 0; i < state.range(0); ++i) {
    CaptionLine line;
    line.id = QUuid::createUuid();
    line.sourceText = QStringLiteral("配属は本人の希望と適性を考慮して決めています%1。").arg(i);
    line.speaker = Speaker::other;
    line.isFinal = true;
    lines.append(line);
  }
  // Ingested in one call before the summary exists, so that neither this cost nor the summary's
  // construction falls into the timed loop, which calls refresh() with no new lines in between.
  controller.ingest(lines, true);
  BriefingLiveSummary summary(controller, s.appearance);
  for (auto _ : state) summary.refresh();
  state.counters["rebuilds"] = summary.rebuilds();
  controller.endCapture();
}
BENCHMARK(BM_LiveSummaryUpdate)->Arg(100)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace
