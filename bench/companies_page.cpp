// The companies page's list of 10, 100 and 1,000 briefing records of 20 segments each (five
// records per company) with 30, 300 and 3,000 bank names (every third also a briefing company),
// whose time per entry should stay flat; and the company detail's evaluation after an unrelated
// store change, which reads no draft file, beside one that must read it.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QTimeZone>
#include <memory>

#include "briefing/briefing_store.h"
#include "foundation/scheduler.h"
#include "ui/briefing/companies_rules.h"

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
  record.minutes = BriefingMinutes{};
  record.minutes->summary = QStringLiteral("新卒採用の説明会。");
  return record;
}

struct Fixture {
  explicit Fixture(int records) {
    store = std::make_unique<BriefingStore>(dir.path(), scheduler);
    for (int i = 0; i < records; ++i) store->upsert(makeRecord(i));
    // Three bank names per record; the first of every fifteen names a briefing company.
    for (int i = 0; i < records * 3; ++i) {
      bank.append(i % 15 == 0 ? QStringLiteral("サンプル%1").arg(i / 15)
                              : QStringLiteral("銀行%1").arg(i));
    }
  }
  QTemporaryDir dir;
  ManualScheduler scheduler;
  std::unique_ptr<BriefingStore> store;
  QStringList bank;
};

void BM_Entries(benchmark::State& state) {
  Fixture fixture(static_cast<int>(state.range(0)));
  const QList<BriefingStore::Company> companies = fixture.store->companies();
  qsizetype count = 0;
  for (auto _ : state) {
    const QList<CompanyEntry> entries = companies_page::entries(companies, fixture.bank);
    count = entries.size();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries"] = static_cast<double>(count);
  state.counters["per_entry"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// With the store's company list, as the page reads it on every evaluation.
void BM_EntriesFromStore(benchmark::State& state) {
  Fixture fixture(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(companies_page::entries(fixture.store->companies(), fixture.bank));
  }
}

// After a change elsewhere (the revision and the records are the same): no file is read.
void BM_DetailAfterUnrelatedChange(benchmark::State& state) {
  Fixture fixture(static_cast<int>(state.range(0)));
  fixture.store->saveDraft(
      CompanyInterviewDraft{.company = company(0), .items = {}, .updatedAt = {}});
  const CompanyEntry entry = companies_page::entries(fixture.store->companies(), {}).first();
  company_detail::DraftTitle title;
  for (auto _ : state) benchmark::DoNotOptimize(title.title(*fixture.store, entry));
  state.counters["reads"] = title.reads();
}

// The same evaluation when the draft must be read again.
void BM_DetailRereadingTheDraft(benchmark::State& state) {
  Fixture fixture(static_cast<int>(state.range(0)));
  fixture.store->saveDraft(
      CompanyInterviewDraft{.company = company(0), .items = {}, .updatedAt = {}});
  const CompanyEntry entry = companies_page::entries(fixture.store->companies(), {}).first();
  for (auto _ : state) {
    company_detail::DraftTitle title;
    benchmark::DoNotOptimize(title.title(*fixture.store, entry));
  }
}

}  // namespace

BENCHMARK(BM_Entries)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EntriesFromStore)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetailAfterUnrelatedChange)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetailRereadingTheDraft)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
