// Matching one heard interviewer turn against generated banks of growing size: the question
// tests of the turn and InterviewBank::match, and the bank build (parse and three indexes), each
// with the word-table reading service of the tests and with MeCab. The time per entry shows
// whether matching stays linear in the bank.

#include <benchmark/benchmark.h>

#include <QHash>
#include <QList>
#include <QString>
#include <map>
#include <memory>
#include <mutex>

#include "foundation/text.h"
#include "interview/bank/bank_markdown.h"
#include "interview/bank/interview_bank.h"
#include "interview/bank/question_detection.h"
#include "platform/reading/mecab_reading_service.h"
#include "support/fake_reading_service.h"

namespace {

using orvane::InterviewBank;
using orvane::InterviewEntry;
using orvane::platform::ReadingService;

// Generates interview banks from fixed phrases and counters, so that each run times the same text,
// and measures matching and building on them. Markdown goes from bankMarkdown through the cache in
// markdownOf to buildBank, and bankOf keeps one finished bank for each pair of size and reading
// service. BM_MatchTurn takes its bank from that cache before its loop, while BM_BankBuild calls
// buildBank inside the loop to pay for the work every time. Cached texts and banks live until the
// process exits, so the references handed out stay valid.
QString u8(const char* s) { return QString::fromUtf8(s); }

// The words are added inside the initialiser of a static, so this happens once and later calls
// return the same filled service.
const ReadingService& fakeReadings() {
  static const orvane::test::FakeReadingService service = [] {
    orvane::test::FakeReadingService fake;
    const std::pair<const char*, const char*> words[] = {
        {"志望動機", "shiboudouki"}, {"自己紹介", "jikoshoukai"},  {"強み", "tsuyomi"},
        {"短所", "tansho"},          {"学生時代", "gakuseijidai"}, {"入社後", "nyuushago"},
        {"将来", "shourai"},         {"失敗", "shippai"},          {"趣味", "shumi"},
        {"教えて", "oshiete"},       {"ください", "kudasai"},      {"経験", "keiken"}};
    for (const auto& [word, romaji] : words) fake.addWord(u8(word), u8(romaji));
    fake.addHiragana(QStringLiteral("shiboudouki"), u8("しぼうどうき"));
    fake.addHiragana(QStringLiteral("tsuyomi"), u8("つよみ"));
    return fake;
  }();
  return service;
}

const ReadingService& readingsFor(int64_t service) {
  if (service == 0) return fakeReadings();
  return orvane::platform::MecabReadingService::shared();
}

// Appends pieces in rotation from index `seed` until the text is long enough, then cuts it to
// exactly `characters` graphemes, which may fall inside a piece. `pieces` must not be empty,
// because its size is the divisor, and `seed` must not be negative, because the remainder would
// then be a negative index.
QString filled(const QStringList& pieces, int characters, int seed) {
  QString out;
  for (int i = seed; orvane::text::graphemeCount(out) < characters; ++i) {
    out += pieces[i % pieces.size()];
  }
  return orvane::text::graphemePrefix(out, characters);
}

const QStringList& answerPieces() {
  static const QStringList pieces{
      u8("御社の装置事業に魅力を感じ、"),   u8("前職では3年間、"),
      u8("マーケティングを担当しました。"), u8("お客様の課題をしっかり聞き、"),
      u8("チームで改善を続けました。"),     u8("数字で成果を確認し、"),
      u8("次の施策に生かしています。")};
  return pieces;
}

// Questions from the intent synonyms in varied wording; answers of 200 to 400 characters.
QString bankMarkdown(int entries) {
  static const QStringList wordings{u8("%1について教えてください"), u8("%1は何ですか"),
                                    u8("あなたの%1を聞かせてください"),
                                    u8("%1に関して一言お願いします"), u8("%1はどうでしょうか")};
  const QList<orvane::InterviewIntent>& intents = InterviewBank::intents();
  QString text = QStringLiteral("# bank\n## 1. generated\n\n");
  for (int i = 0; i < entries; ++i) {
    const orvane::InterviewIntent& intent = intents[i % intents.size()];
    // The synonym moves on after a full pass over the intents: with 10 intents, entries 0 to 9
    // would take the first synonym and 10 to 19 the second, wrapping round where an intent has
    // fewer.
    const QString synonym = intent.synonyms[(i / intents.size()) % intent.synonyms.size()];
    const QString question = wordings[i % wordings.size()].arg(synonym) + QString::number(i % 7);
    // 37 and 201 share no factor, so 201 entries in a row get each answer length from 200 to 400
    // once: entry 5 gets 385, entry 6 gets 221.
    text += QStringLiteral("### %1 %2\n> %3\n\n")
                .arg(i + 1)
                .arg(question, filled(answerPieces(), 200 + (i * 37) % 201, i));
  }
  return text;
}

const QString& markdownOf(int entries) {
  static std::mutex mutex;
  static std::map<int, QString> cache;
  std::lock_guard lock(mutex);
  auto& text = cache[entries];
  // Empty means not built yet; even a bank of 0 entries has its headings, so a built text is never
  // empty.
  if (text.isEmpty()) text = bankMarkdown(entries);
  return text;
}

InterviewBank buildBank(const QString& markdown, const ReadingService& readings) {
  QList<InterviewEntry> entries =
      orvane::interview_bank::parseMarkdown(markdown, orvane::interview_bank::kGeneralSource)
          .entries;
  // Every fifth entry is the company's own.
  QHash<QString, qint64> ordinals;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    if (i % 5 == 4) entries[i].source = u8("A社");
    entries[i].id = i;
    // Counted after the source is settled, so each source runs from 1 without gaps: entry 4 is the
    // company's 1, and entry 9 its 2.
    entries[i].ordinal = ++ordinals[entries[i].source];
  }
  return InterviewBank(std::move(entries), {}, readings);
}

const InterviewBank& bankOf(int entries, int64_t service) {
  static std::mutex mutex;
  static std::map<std::pair<int, int64_t>, std::unique_ptr<InterviewBank>> cache;
  std::lock_guard lock(mutex);
  auto& bank = cache[{entries, service}];
  if (!bank) {
    // The build runs under the lock, so a second caller for the same bank waits for it instead of
    // building another.
    bank = std::make_unique<InterviewBank>(buildBank(markdownOf(entries), readingsFor(service)));
  }
  return *bank;
}

QString heardText(int characters) {
  static const QStringList pieces{u8("えーと、"), u8("志望動機と"), u8("これまでの経験について"),
                                  u8("少し詳しく"), u8("教えていただけますか？")};
  if (characters <= 20) return u8("志望動機を教えてください。よろしくですか？").left(characters);
  // One place is kept for the question mark: 100 takes 99 graphemes from the pieces and ends at
  // exactly 100.
  return filled(pieces, characters - 1, 0) + u8("？");
}

void BM_MatchTurn(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const QString heard = heardText(static_cast<int>(state.range(1)));
  const InterviewBank& bank = bankOf(entries, state.range(2));
  for (auto _ : state) {
    benchmark::DoNotOptimize(orvane::hasQuestionEnding(heard));
    benchmark::DoNotOptimize(orvane::looksLikeQuestion(heard, true));
    benchmark::DoNotOptimize(orvane::looksLikeQuestion(heard, false));
    benchmark::DoNotOptimize(bank.match(heard));
  }
  // The inverted rate gives seconds per entry and iteration: 1,000 entries matched in 2 ms show as
  // 2 µs. A flat figure across bank sizes means linear cost.
  state.counters["per_entry"] = benchmark::Counter(
      entries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(state.range(2) == 0 ? "fake readings" : "MeCab");
}
BENCHMARK(BM_MatchTurn)
    ->ArgNames({"entries", "heard", "mecab"})
    ->ArgsProduct({{100, 1000, 10000}, {20, 100, 400}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_BankBuild(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const QString& markdown = markdownOf(entries);
  const ReadingService& readings = readingsFor(state.range(1));
  // The temporary bank is destroyed within the iteration, so its teardown is part of the measured
  // time.
  for (auto _ : state) benchmark::DoNotOptimize(buildBank(markdown, readings));
  state.counters["per_entry"] = benchmark::Counter(
      entries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(state.range(1) == 0 ? "fake readings" : "MeCab");
}
BENCHMARK(BM_BankBuild)
    ->ArgNames({"entries", "mecab"})
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
