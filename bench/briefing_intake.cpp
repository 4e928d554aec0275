// The live briefing's intake on captures of 100, 1,000 and 10,000 lines that continue a record
// with a 60,000-character transcript, with 12 prepared questions the talk does not answer: one
// intake after the newest line is revised (it should cost the same at every length), one read of
// the noted points, and the segment build when the capture ends (with its record file write).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>
#include <memory>

#include "briefing/briefing_session_controller.h"
#include "briefing/briefing_store.h"
#include "foundation/scheduler.h"
#include "foundation/user_defaults.h"

namespace {

using namespace orvane;

// Sets up a briefing controller over a temporary store and times three moments of a capture: a
// revised line, a count of points and the end. Fixture prepares the earlier record, the questions
// and the caption lines, but feeds nothing to the controller until begin() is called. Each
// benchmark therefore calls begin() before it measures, and the one that ends captures calls it
// again for every iteration. Time comes from a manual scheduler set to this fixed instant, so the
// gap to the earlier record does not depend on the real clock.
const QDateTime kNow(QDate(2025, 3, 7), QTime(1, 0), QTimeZone::utc());

// The index at the end keeps lines distinct although the four sentences repeat: 0 and 4 share a
// sentence but end in different numbers.
QString spoken(int index) {
  static const QString pieces[] = {
      QStringLiteral("研修制度は入社後三か月の集合研修があります。"),
      QStringLiteral("配属は本人の希望と適性を考慮して決めています。"),
      QStringLiteral("残業は月に二十時間程度で、リモートワークも可能です。"),
      QStringLiteral("求める人物像は主体的に動ける人です。"),
  };
  return pieces[index % std::size(pieces)] + QString::number(index);
}

struct Fixture {
  explicit Fixture(int lineCount) {
    scheduler.setWallNow(kNow);
    store = std::make_unique<BriefingStore>(dir.path(), scheduler);
    // The record the capture continues: it ended ten minutes ago.
    QString earlier;
    // Whole lines are added until the length is reached, and the cut below brings the transcript
    // to exactly 60,000 UTF-16 units.
    for (int i = 0; earlier.size() < 60'000; ++i) earlier += spoken(i) + u'\n';
    store->appendSegment({QUuid::createUuid(), kNow.addSecs(-4200), kNow.addSecs(-600),
                          earlier.left(60'000), QStringLiteral("live")},
                         QStringLiteral("ACME"), QStringLiteral("Engineer"), {}, {});
    defaults = UserDefaults::inMemory();
    controller = std::make_unique<BriefingSessionController>(
        *store,
        BriefingService(
            [](AIRequest, double,
               CancellationToken) -> QCoro::Task<std::expected<QString, AssistFailure>> {
              // Every request fails at once with a sign-in error, so no network or model time can
              // enter the measurements.
              co_return std::unexpected(AssistFailure(CloudFailure(CloudError::signInRequired())));
            },
            *defaults, [this] { return scheduler.wallNow(); }),
        *defaults, scheduler, [](const QString&) { return BriefingPersona{}; });
    controller->setEnabled(true);
    controller->setCompany(QStringLiteral("ACME"));
    QList<PreparedQuestion> questions;
    for (int q = 0; q < 12; ++q) {
      questions.append({QUuid::createUuid(),
                        QStringLiteral("海外拠点%1の福利厚生について教えてください").arg(q)});
    }
    controller->setQuestions(questions);
    for (int i = 0; i < lineCount; ++i) {
      CaptionLine line;
      line.id = QUuid::createUuid();
      line.sourceText = spoken(i);
      // Every fifth line is the user's own: 4, 9, 14 and so on, which makes 20 of 100.
      line.speaker = i % 5 == 4 ? Speaker::me : Speaker::other;
      line.isFinal = true;
      lines.append(line);
    }
  }

  // Opens the capture and hands over all lines in one intake. It is kept out of the constructor so
  // that a benchmark can start another capture on the same fixture.
  void begin() {
    controller->beginCapture();
    controller->ingest(lines, true);
  }

  QTemporaryDir dir;
  ManualScheduler scheduler;
  std::unique_ptr<BriefingStore> store;
  std::unique_ptr<UserDefaults> defaults;
  // Declared after the store, defaults and scheduler it was given references to, so it is
  // destroyed before them. Its clock callback also captures the fixture's address, so a Fixture
  // must stay where it was built.
  std::unique_ptr<BriefingSessionController> controller;
  QList<CaptionLine> lines;
};

void BM_IntakeAfterARevision(benchmark::State& state) {
  Fixture fixture(static_cast<int>(state.range(0)));
  fixture.begin();
  const qsizetype last = fixture.lines.size() - 1;
  const QString original = fixture.lines[last].sourceText;
  const QList<qsizetype> changed{last};
  bool revised = false;
  // Read after begin(), so the lines of the first full intake do not count towards the average.
  const qint64 readBefore = fixture.controller->linesRead();
  for (auto _ : state) {
    revised = !revised;
    // Switching between two texts makes every intake see a real change, while the line never grows
    // by more than one character.
    fixture.lines[last].sourceText = revised ? original + QStringLiteral("ね") : original;
    fixture.controller->ingestChanged(fixture.lines, changed, true);
  }
  // Average lines read per intake: 500 reads over 500 iterations give 1. A figure that rises with
  // the capture length means older lines are being read again.
  state.counters["lines_read_per_intake"] =
      static_cast<double>(fixture.controller->linesRead() - readBefore) /
      static_cast<double>(state.iterations());
}

void BM_NotedPointsCount(benchmark::State& state) {
  Fixture fixture(static_cast<int>(state.range(0)));
  fixture.begin();
  for (auto _ : state) benchmark::DoNotOptimize(fixture.controller->notedPointsCount());
}

void BM_EndCaptureSegment(benchmark::State& state) {
  Fixture fixture(static_cast<int>(state.range(0)));
  // Each run continues the same 60,000-character record, not the one the last run grew.
  const BriefingRecord continued = fixture.store->records().first();
  for (auto _ : state) {
    state.PauseTiming();
    // The record is put back before begin(), so the new capture starts from the restored state.
    // Both steps stay outside the timing, which leaves endCapture() as the measured work.
    fixture.store->upsert(continued);
    fixture.begin();
    state.ResumeTiming();
    fixture.controller->endCapture();
  }
}

}  // namespace

BENCHMARK(BM_IntakeAfterARevision)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NotedPointsCount)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
// The count is fixed because the library otherwise chooses it from the timed part alone, and each
// iteration also repeats the untimed intake of up to 10,000 lines.
BENCHMARK(BM_EndCaptureSegment)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
