// The AI stream's event parser on a long answer: 20,000 characters delivered as 5,000 events of
// four characters, as the cloud streams them. Every event hands the whole answer so far to the
// caller; what that costs depends on whether the caller keeps the text it was given (the view
// does: the next append then copies the whole answer once more).

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include "cloud/server_sent_event_reader.h"

namespace {

using orvane::ServerSentEventReader;

constexpr int kEvents = 5000;

// Four characters per event: Japanese (three UTF-8 bytes each) or ASCII.
QByteArray answerBody(bool japanese) {
  static const char* const kJapanese[] = {"面接対策", "よろしく", "お願いし", "ます。私"};
  static const char* const kAscii[] = {"I wo", "rked", " on ", "data"};
  QByteArray body;
  for (int i = 0; i < kEvents; ++i) {
    body += "data: {\"delta\":\"";
    body += japanese ? kJapanese[i % 4] : kAscii[i % 4];
    body += "\"}\n\n";
  }
  body += "data: {\"done\":true}\n\n";
  return body;
}

// The body in network-sized pieces.
constexpr qsizetype kPieceBytes = 1400;

template <class Update>
void parse(benchmark::State& state, const QByteArray& body, Update onUpdate) {
  qsizetype answerLength = 0;
  for (auto _ : state) {
    ServerSentEventReader reader(onUpdate);
    for (qsizetype at = 0; at < body.size(); at += kPieceBytes) {
      auto outcome =
          reader.feed(QByteArrayView(body).sliced(at, std::min(kPieceBytes, body.size() - at)));
      if (!outcome) state.SkipWithError("the stream failed");
      if (*outcome) {
        answerLength = (*outcome)->size();
        break;
      }
    }
  }
  if (answerLength != 4 * kEvents) state.SkipWithError("unexpected answer length");
  state.SetBytesProcessed(state.iterations() * body.size());
  state.counters["events/s"] =
      benchmark::Counter(double(kEvents), benchmark::Counter::kIsIterationInvariantRate);
}

// The caller only looks at each whole text (the router forwards it by reference).
void BM_ParseLooking(benchmark::State& state) {
  const QByteArray body = answerBody(state.range(0) != 0);
  qsizetype seen = 0;
  parse(state, body, [&seen](const QString& text) { seen += text.size(); });
  benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_ParseLooking)->Arg(0)->Arg(1)->ArgName("japanese");

// The caller keeps the latest whole text, as a view showing it does.
void BM_ParseKeeping(benchmark::State& state) {
  const QByteArray body = answerBody(state.range(0) != 0);
  QString kept;
  parse(state, body, [&kept](const QString& text) { kept = text; });
  benchmark::DoNotOptimize(kept);
}
BENCHMARK(BM_ParseKeeping)->Arg(0)->Arg(1)->ArgName("japanese");

// The cost of the whole-text updates alone: appending 5,000 deltas while someone keeps each
// snapshot, against appending without snapshots.
void BM_WholeTextUpdates(benchmark::State& state) {
  const bool keep = state.range(0) != 0;
  const QString piece = QStringLiteral("面接対策");
  for (auto _ : state) {
    QString text;
    QString kept;
    for (int i = 0; i < kEvents; ++i) {
      text += piece;
      if (keep) kept = text;
    }
    benchmark::DoNotOptimize(kept);
    benchmark::DoNotOptimize(text);
  }
  state.counters["events/s"] =
      benchmark::Counter(double(kEvents), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WholeTextUpdates)->Arg(0)->Arg(1)->ArgName("keep");

}  // namespace
