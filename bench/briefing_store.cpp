// The briefing store with 10, 100 and 1,000 records of 20 segments each (five records per
// company): the company list, the company texts for prompts and one appended segment, beside the
// one atomic file write that every append makes; and the elision of long transcripts. The cost
// per record (per character for elide) should stay flat, and an append should cost about its
// file write.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>
#include <memory>

#include "briefing/briefing_service.h"
#include "briefing/briefing_store.h"
#include "foundation/files.h"
#include "foundation/json.h"
#include "foundation/scheduler.h"

namespace {

using namespace orvane;

const QDateTime kStart(QDate(2025, 3, 5), QTime(1, 0), QTimeZone::utc());

QString company(int index) { return QStringLiteral("株式会社サンプル%1").arg(index); }

BriefingRecord makeRecord(int index) {
  BriefingRecord record;
  record.id = QUuid::createUuid();
  record.company = company(index / 5);
  record.position = QStringLiteral("エンジニア");
  const QDateTime start = kStart.addDays(index);
  for (int s = 0; s < 20; ++s) {
    record.segments.append(
        {QUuid::createUuid(), start.addSecs(s * 120), start.addSecs(s * 120 + 100),
         QStringLiteral("研修制度は入社後三か月の集合研修があります。").repeated(8),
         QStringLiteral("live")});
  }
  BriefingMinutes minutes;
  minutes.summary = QStringLiteral("新卒採用の説明会。研修と配属について詳しい話があった。");
  minutes.business = {QStringLiteral("産業機械"), QStringLiteral("保守サービス")};
  for (int t = 0; t < 10; ++t) minutes.idealPerson.wanted.append(QStringLiteral("主体性%1").arg(t));
  record.minutes = minutes;
  record.minutesTier = BriefingTier::standard;
  record.minutesGeneratedAt = start.addSecs(3600);
  return record;
}

struct Fixture {
  explicit Fixture(int records) {
    store = std::make_unique<BriefingStore>(dir.path(), scheduler);
    for (int i = 0; i < records; ++i) store->upsert(makeRecord(i));
  }
  QTemporaryDir dir;
  ManualScheduler scheduler;
  std::unique_ptr<BriefingStore> store;
};

void perRecord(benchmark::State& state) {
  state.counters["per_record"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Companies(benchmark::State& state) {
  Fixture fixture(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(fixture.store->companies());
  perRecord(state);
}

void BM_CompanyBackground(benchmark::State& state) {
  Fixture fixture(static_cast<int>(state.range(0)));
  const QString name = company(0);
  for (auto _ : state) benchmark::DoNotOptimize(fixture.store->companyBackground(name, 2000));
  perRecord(state);
}

void BM_TargetTraits(benchmark::State& state) {
  Fixture fixture(static_cast<int>(state.range(0)));
  const QString name = company(0);
  for (auto _ : state) benchmark::DoNotOptimize(fixture.store->targetTraits(name));
  perRecord(state);
}

// A segment of a company of its own: a new record, saved; removed again outside the timing.
void BM_AppendSegment(benchmark::State& state) {
  Fixture fixture(static_cast<int>(state.range(0)));
  const BriefingSegment segment{
      QUuid::createUuid(), kStart.addYears(1), kStart.addYears(1).addSecs(600),
      QStringLiteral("配属は本人の希望と適性を考慮して決めています。"), QStringLiteral("live")};
  for (auto _ : state) {
    const auto id = fixture.store->appendSegment(segment, QStringLiteral("新しい会社"), {}, {}, {});
    state.PauseTiming();
    fixture.store->deleteRecord(*id);
    state.ResumeTiming();
  }
  perRecord(state);
}

// The write alone: the same record file replaced atomically.
void BM_RecordFileWrite(benchmark::State& state) {
  QTemporaryDir dir;
  const auto bytes = json::writePretty(makeRecord(0).toJson());
  const QString path = QDir(dir.path()).filePath(QStringLiteral("record.json"));
  for (auto _ : state) benchmark::DoNotOptimize(files::writeAtomic(path, *bytes));
}

void BM_Elide(benchmark::State& state) {
  const QString text = QStringLiteral("研修制度は入社後三か月の集合研修があります。")
                           .repeated(state.range(0) / 22 + 1)
                           .left(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(BriefingService::elide(text, BriefingService::kTranscriptLimit));
  }
  state.counters["per_char"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_Companies)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompanyBackground)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TargetTraits)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendSegment)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordFileWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Elide)->Arg(60'000)->Arg(600'000)->Arg(6'000'000)->Unit(benchmark::kMicrosecond);
