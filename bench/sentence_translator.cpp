// The streamed road of the cloud sentence translator: one caption line of N closed sentences
// (100 in the reference case), each translated by its own flight that streams 40 deltas before
// its result. A delta is collected under its lock, handed to the main thread, and the line's
// translation so far is assembled and applied. Reported: time per applied delta.

#include <benchmark/benchmark.h>

#include <QStringList>
#include <QUuid>
#include <memory>
#include <vector>

#include "foundation/scheduler.h"
#include "foundation/shared_flight.h"
#include "translation/cloud_sentence_translator.h"

namespace {

using namespace orvane;

constexpr int kDeltasPerFlight = 40;

// Holds every call until the benchmark streams and answers it.
class HeldBackend final : public CloudTranslationBackend {
 public:
  struct Call {
    DeltaCallback onDelta;
    std::shared_ptr<SharedFlight<Outcome>> reply = std::make_shared<SharedFlight<Outcome>>();
  };

  std::vector<std::shared_ptr<Call>> calls;

 protected:
  QCoro::Task<Outcome> start(CloudTranslationRequest, DeltaCallback onDelta,
                             CancellationToken) override {
    auto call = std::make_shared<Call>();
    call->onDelta = std::move(onDelta);
    calls.push_back(call);
    return wait(call->reply);
  }

 private:
  static QCoro::Task<Outcome> wait(std::shared_ptr<SharedFlight<Outcome>> reply) {
    Outcome outcome = co_await reply->wait();
    co_return outcome;
  }
};

QString lineOf(int sentences) {
  QStringList parts;
  for (int i = 0; i < sentences; ++i) {
    parts.append(QStringLiteral("This is sentence number %1 of the answer.").arg(i));
  }
  return parts.join(u' ') + QStringLiteral(" and the speaker goes on");
}

void BM_StreamedLine(benchmark::State& state) {
  const int sentences = int(state.range(0));
  const QString text = lineOf(sentences);
  CloudTranslationJob job;
  job.tier = TranslationTier::high;
  job.session = QStringLiteral("BENCH");
  job.source = QStringLiteral("en-US");
  job.target = QStringLiteral("ja-JP");
  const QString piece = QStringLiteral("これは");

  std::int64_t applied = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ManualScheduler scheduler;
    auto backend = std::make_shared<HeldBackend>();
    auto translator = std::make_unique<CloudSentenceTranslator>(scheduler);
    const QUuid line = QUuid::createUuid();
    QString shown;
    auto apply = [&](const QString& translation, const QString&) {
      shown = translation;
      ++applied;
    };
    auto started = translator->translateLine(line, text, false, job, backend, apply);
    state.ResumeTiming();

    for (const auto& call : backend->calls) {
      for (int d = 0; d < kDeltasPerFlight; ++d) {
        call->onDelta(piece);
        scheduler.runPending();
      }
      call->reply->finish(CloudTranslationResult{QString(kDeltasPerFlight * 3, u'訳'), {}});
    }
    benchmark::DoNotOptimize(shown);

    state.PauseTiming();
    translator.reset();
    state.ResumeTiming();
  }
  const double deltas = double(sentences) * kDeltasPerFlight;
  state.counters["deltas"] = deltas;
  state.counters["time_per_delta"] = benchmark::Counter(
      deltas, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["applied_per_iteration"] =
      benchmark::Counter(double(applied), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_StreamedLine)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
