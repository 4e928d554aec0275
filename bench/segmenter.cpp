// One update of a growing caption line without punctuation: the long-speech segmenter's step
// (reconcile, snapshot, cut search, split). Japanese lines of about 200, 1,000 and 5,000
// characters, each update appending 1 to 3 characters 0.1 s after the previous one.

#include "translation/cloud_long_speech_segmenter.h"

#include <benchmark/benchmark.h>

#include <QStringList>
#include <random>

namespace {

using orvane::CloudLongSpeechSegmenter;
using orvane::ManualScheduler;

// Speech-like Japanese without marks or spaces: hiragana, kanji and katakana words.
QString unpunctuatedJapanese(int characters) {
  static const QStringList words = {
      u"わたしは"_qs,       u"きのう"_qs,       u"会社で"_qs,         u"プロジェクトの"_qs,
      u"進め方について"_qs, u"はなしあって"_qs, u"それから"_qs,       u"お客様と"_qs,
      u"打ち合わせを"_qs,   u"しました"_qs,     u"データベースの"_qs, u"設計も"_qs,
      u"みなおして"_qs,     u"来週までに"_qs,   u"まとめる"_qs,       u"よていです"_qs};
  std::mt19937 random(7);
  QString text;
  while (text.size() < characters) text += words[int(random() % unsigned(words.size()))];
  return text.left(characters);
}

struct Growth {
  CloudLongSpeechSegmenter segmenter;
  int length = 0;
  int updates = 0;
};

void update(Growth& growth, const QString& full, std::mt19937& random) {
  growth.length = std::min<int>(int(full.size()), growth.length + 1 + int(random() % 3));
  const auto now = ManualScheduler::kStartTime + std::chrono::milliseconds(100 * ++growth.updates);
  benchmark::DoNotOptimize(growth.segmenter.update(full.left(growth.length), false, now));
}

void BM_SegmenterUpdate(benchmark::State& state) {
  const int target = int(state.range(0));
  constexpr int kTimedUpdates = 50;
  const QString full = unpunctuatedJapanese(target + 3 * kTimedUpdates);
  std::mt19937 random(11);
  Growth grown;
  while (grown.length < target) update(grown, full, random);

  std::int64_t updates = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Growth growth = grown;
    state.ResumeTiming();
    for (int i = 0; i < kTimedUpdates; ++i) update(growth, full, random);
    updates += kTimedUpdates;
  }
  state.SetItemsProcessed(updates);
  state.counters["per_update"] = benchmark::Counter(
      double(updates), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["cuts"] = double(grown.segmenter.cuts.size());
}

BENCHMARK(BM_SegmenterUpdate)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
