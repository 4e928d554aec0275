// The reading side of the interview bank on the real dictionary: the romanised reading and the
// reading tokens of answers of growing length through MeCab, and the lenient reading of a
// three-option reply as it streams in, a few characters per update (the assistant re-reads the
// whole text on every update, so the cost of a whole reply grows with the square of its length).

#include <benchmark/benchmark.h>

#include <QList>
#include <QString>

#include "foundation/text.h"
#include "interview/bank/bank_tokens.h"
#include "interview/bank/strip_furigana.h"
#include "interview/records/reply_options_reading.h"
#include "platform/reading/mecab_reading_service.h"

namespace {

QString answer(int characters) {
  static const QString pieces[] = {
      QStringLiteral("御社の装置事業に魅力を感じ、"), QStringLiteral("前職では3年間、"),
      QStringLiteral("マーケティングを担当しました。"),
      QStringLiteral("お客様の課題をしっかり聞き、"), QStringLiteral("チームで改善を続けました。")};
  QString out;
  for (int i = 0; orvane::text::graphemeCount(out) < characters; ++i) {
    out += pieces[i % std::size(pieces)];
  }
  return orvane::text::graphemePrefix(out, characters);
}

const orvane::platform::ReadingService& readings() {
  return orvane::platform::MecabReadingService::shared();
}

void BM_RomajiReading(benchmark::State& state) {
  const QString text = answer(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(orvane::romajiReading(text, readings()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RomajiReading)
    ->Arg(400)
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ReadingTokens(benchmark::State& state) {
  const QString text = answer(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(orvane::readingTokens(text, readings()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadingTokens)
    ->Arg(400)
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// About 4 KB of UTF-8: three options with Japanese, Chinese and a reason each.
QString streamedReply() {
  QString reply = QStringLiteral("以下の三つをご提案します。\n```json\n[\n");
  for (int option = 0; option < 3; ++option) {
    QString ja;
    while (ja.size() < 300) ja += QStringLiteral("御社の事業に魅力を感じ、経験を活かしたいです。");
    reply += QStringLiteral("  {\"ja\": \"%1\", \"zh\": \"%2\", \"why\": \"%3\"}%4\n")
                 .arg(ja, QStringLiteral("我被贵公司的事业吸引，希望发挥经验。").repeated(5),
                      QStringLiteral("礼貌而具体"), option < 2 ? QStringLiteral(",") : QString());
  }
  return reply + QStringLiteral("]\n```");
}

constexpr int kCharactersPerUpdate = 4;

void BM_PartialReplyPerUpdate(benchmark::State& state) {
  const QString reply = streamedReply();
  qsizetype end = 0;
  for (auto _ : state) {
    end = end >= reply.size() ? kCharactersPerUpdate : end + kCharactersPerUpdate;
    benchmark::DoNotOptimize(orvane::parsePartialReplyOptions(reply.left(end)));
  }
  state.counters["utf8_bytes"] = static_cast<double>(reply.toUtf8().size());
}
BENCHMARK(BM_PartialReplyPerUpdate)->Unit(benchmark::kMicrosecond);

// The dearest update: the whole reply is in.
void BM_PartialReplyLastUpdate(benchmark::State& state) {
  const QString reply = streamedReply();
  for (auto _ : state) benchmark::DoNotOptimize(orvane::parsePartialReplyOptions(reply));
}
BENCHMARK(BM_PartialReplyLastUpdate)->Unit(benchmark::kMicrosecond);

void BM_PartialReplyWholeStream(benchmark::State& state) {
  const QString reply = streamedReply();
  for (auto _ : state) {
    for (qsizetype end = kCharactersPerUpdate;; end += kCharactersPerUpdate) {
      benchmark::DoNotOptimize(orvane::parsePartialReplyOptions(reply.left(end)));
      if (end >= reply.size()) break;
    }
  }
  state.counters["updates"] =
      static_cast<double>((reply.size() + kCharactersPerUpdate - 1) / kCharactersPerUpdate);
}
BENCHMARK(BM_PartialReplyWholeStream)->Unit(benchmark::kMillisecond);

}  // namespace

// Removing readings from an answer: stripFurigana runs on every shown update of a streaming
// answer, on the whole text received so far. One call on answers of 1, 4 and 16 KB full of
// readings, and one whole 4 KB reply streamed a token at a time.
namespace furigana {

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

}  // namespace furigana
