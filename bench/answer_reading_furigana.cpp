// Removing readings from an answer: stripFurigana runs on every shown update of a streaming
// answer, on the whole text received so far. Measures one call on answers of 1, 4 and 16 KB
// full of readings, and one whole 4 KB reply streamed a token at a time.

#include <benchmark/benchmark.h>

#include <QList>
#include <QString>

#include "interview/strip_furigana.h"

namespace {

// Readings after kanji, inflected words with their reading, "／" and "**", like the AI writes.
const QString kPieces[] = {QStringLiteral("御社(おんしゃ)の"),
                           QStringLiteral("**結論(けつろん)**から"),
                           QStringLiteral("3年間の経験（けいけん）を"),
                           QStringLiteral("活かし(いかし)て、"),
                           QStringLiteral("製品(せいひん)を取り扱う(とりあつかう)"),
                           QStringLiteral("仕事です。／ "),
                           QStringLiteral("Orvane社で働き（はたらき）たい"),
                           QStringLiteral("と考えて(かんがえて)います。\n")};

QString answer(qsizetype utf8Bytes) {
  QString out;
  for (int i = 0; out.toUtf8().size() < utf8Bytes; ++i) out += kPieces[i % std::size(kPieces)];
  return out;
}

void stripWholeAnswer(benchmark::State& state) {
  const QString text = answer(state.range(0) * 1024);
  for (auto _ : state) benchmark::DoNotOptimize(orvane::stripFurigana(text));
  state.SetLabel(QStringLiteral("%1 characters").arg(text.size()).toStdString());
}
BENCHMARK(stripWholeAnswer)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// Tokens of three UTF-16 units, the text so far stripped after each, as the answer view does.
void stripStreamedReply(benchmark::State& state) {
  const QString text = answer(state.range(0) * 1024);
  QList<QString> prefixes;
  for (qsizetype end = 3; end < text.size() + 3; end += 3) prefixes.append(text.left(end));
  for (auto _ : state) {
    for (const QString& prefix : prefixes) benchmark::DoNotOptimize(orvane::stripFurigana(prefix));
  }
  state.counters["updates"] = double(prefixes.size());
  state.counters["seconds_per_update"] =
      benchmark::Counter(double(prefixes.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}
BENCHMARK(stripStreamedReply)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
