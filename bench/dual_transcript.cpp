// One update of the newest caption line in the two-speaker merge after 20, 600 and 5,000 earlier
// utterances: the changes the merger reports (what the live store applies) against the whole
// merged list read again. The first should stay flat as the session grows.

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QUuid>

#include "core/dual_channel_merger.h"
#include "core/echo_filter.h"

namespace {

using orvane::DualChannelMerger;
using orvane::EchoFilter;
using orvane::Speaker;

struct Session {
  DualChannelMerger merger{EchoFilter::defaultWindow, EchoFilter::defaultThreshold, true};
  QDateTime clock = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
  QUuid newest;

  explicit Session(int earlier) {
    for (int i = 0; i < earlier; ++i) {
      clock = clock.addMSecs(2500);
      const bool mine = i % 3 == 2;
      merger.update(mine ? Speaker::me : Speaker::other, QUuid::createUuid(),
                    QStringLiteral("We looked at item %1 of the plan today").arg(i), clock,
                    mine ? std::nullopt : std::optional(clock), true);
    }
    (void)merger.takeChanges();
    newest = QUuid::createUuid();
  }
  // A line grows for five seconds, then the next one begins, as speech does.
  void growNewest(int step) {
    if (step % 25 == 0) newest = QUuid::createUuid();
    clock = clock.addMSecs(200);
    merger.update(Speaker::other, newest, QStringLiteral("And now the newest line %1").arg(step),
                  clock, clock, false);
  }
};

void BM_FollowChanges(benchmark::State& state) {
  Session session(int(state.range(0)));
  int step = 0;
  for (auto _ : state) {
    session.growNewest(++step);
    benchmark::DoNotOptimize(session.merger.takeChanges());
  }
}
BENCHMARK(BM_FollowChanges)->Arg(20)->Arg(600)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_MergeAgain(benchmark::State& state) {
  Session session(int(state.range(0)));
  int step = 0;
  for (auto _ : state) {
    session.growNewest(++step);
    session.merger.discardChanges();
    benchmark::DoNotOptimize(session.merger.merged());
  }
}
BENCHMARK(BM_MergeAgain)->Arg(20)->Arg(600)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
