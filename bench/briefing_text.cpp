// The text work of a briefing on transcripts of growing length: company names read out of an
// imported transcript, the local quote matching of the live hints (the sentences of the whole
// transcript, then the best quote for each of 12 prepared questions, as one round of hints does)
// and the reading of a minutes reply. The cost per character should stay flat.

#include <benchmark/benchmark.h>

#include <QString>

#include "briefing/briefing_merger.h"
#include "briefing/briefing_minutes.h"
#include "foundation/text.h"

namespace {

// Japanese briefing speech with company names, questions and answers, cut to `characters`.
QString transcript(int characters) {
  static const QString pieces[] = {
      QStringLiteral("本日は株式会社トヨタ会社説明会にお越しいただきありがとうございます。"),
      QStringLiteral("研修制度は入社後三か月の集合研修があります。"),
      QStringLiteral("配属は本人の希望と適性を考慮して決めています！"),
      QStringLiteral("ソニー株式会社の方とも共同でプロジェクトを進めています。"),
      QStringLiteral("残業は月に二十時間程度で、リモートワークも可能です。"),
      QStringLiteral("何か質問はありますか？\n"),
      QStringLiteral("海外勤務の機会はどのくらいありますか。"),
      QStringLiteral("求める人物像は主体的に動ける人です。"),
  };
  QString out;
  for (int i = 0; out.size() < characters; ++i) out += pieces[i % std::size(pieces)];
  return orvane::text::graphemePrefix(out, characters);
}

const QStringList& questions() {
  static const QStringList list = {
      QStringLiteral("研修制度について教えてください"),
      QStringLiteral("配属はどのように決まりますか"),
      QStringLiteral("残業はどのくらいですか"),
      QStringLiteral("リモートワークは可能ですか"),
      QStringLiteral("海外勤務の機会はありますか"),
      QStringLiteral("求める人物像は？"),
      QStringLiteral("評価制度について"),
      QStringLiteral("福利厚生はどうですか"),
      QStringLiteral("新卒の離職率は"),
      QStringLiteral("副業は認められていますか"),
      QStringLiteral("選考のスケジュールは"),
      QStringLiteral("入社前の研修はありますか"),
  };
  return list;
}

// A fenced minutes reply whose lists grow to fill `characters`.
QString minutesReply(int characters) {
  QString reply = QStringLiteral(
      "以下是纪要：\n```json\n{\"company\": \"トヨタ\", \"summary\": \"说明会概要\", "
      "\"name_check\": [{\"heard\": \"ソニ\", \"likely\": \"ソニー\", \"reason\": \"音近\"}], "
      "\"ideal_person\": {\"wanted\": [\"主体性\"], \"not_fit\": []}, \"quotable\": [");
  const QString quote = QStringLiteral(
      "{\"quote\": \"研修制度は入社後三か月の集合研修があります\", \"use\": \"志望动机里呼应\"}");
  for (bool first = true; reply.size() + quote.size() < characters; first = false) {
    if (!first) reply += u',';
    reply += quote;
  }
  return reply + QStringLiteral("], \"fit\": {\"score\": 72.9}}\n```\n请查收。");
}

void report(benchmark::State& state) {
  state.SetComplexityN(state.range(0));
  state.counters["per_char"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CompanyNameCandidates(benchmark::State& state) {
  const QString text = transcript(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(orvane::BriefingMerger::companyNameCandidates(text));
  report(state);
}

void BM_SentencesAndQuotesFor12Questions(benchmark::State& state) {
  const QString text = transcript(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(orvane::BriefingMerger::transcriptSentences(text));
    for (const QString& question : questions()) {
      benchmark::DoNotOptimize(orvane::BriefingMerger::bestMatchingQuote(question, text, 0.6));
    }
  }
  report(state);
}

void BM_MinutesParseReply(benchmark::State& state) {
  const QString reply = minutesReply(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(orvane::BriefingMinutes::parseReply(reply));
  report(state);
}

BENCHMARK(BM_CompanyNameCandidates)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_SentencesAndQuotesFor12Questions)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_MinutesParseReply)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
