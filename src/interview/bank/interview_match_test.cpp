/*
 * Checks how a heard question is analysed, matched against a bank and graded. Most tests build
 * entries in memory with entry() and bankOf(), call match() and inspect the InterviewMatch; the
 * others call the static analysis functions, fill in a match by hand or pass an entry to
 * confirmedAnswer(). Banks built by bankOf() share the scripted service from readings(), so
 * results do not depend on an installed dictionary.
 */
#include "interview/bank/interview_match.h"

#include <gtest/gtest.h>

#include "interview/bank/interview_bank.h"
#include "support/fake_reading_service.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// One service for the whole binary: intent readings are kept per service.
const test::FakeReadingService& readings() {
  static const test::FakeReadingService service = [] {
    test::FakeReadingService fake;
    // The kanji and kana spellings of a word get the same romaji, which is what lets a kana
    // question meet a kanji entry. A word that a new test compares by reading needs both spellings
    // here.
    for (const auto& [word, romaji] :
         std::initializer_list<std::pair<const char*, const char*>>{{"志望動機", "shiboudouki"},
                                                                    {"しぼうどうき", "shiboudouki"},
                                                                    {"休日", "kyuujitsu"},
                                                                    {"きゅうじつ", "kyuujitsu"},
                                                                    {"の", "no"},
                                                                    {"過ごし方", "sugoshikata"},
                                                                    {"すごしかた", "sugoshikata"},
                                                                    {"は", "ha"}}) {
      fake.addWord(u8(word), u8(romaji));
    }
    // The key is the readings of 休日, の, 過ごし方 and は joined without spaces, so it must change
    // together with the words above.
    fake.addHiragana(u8("kyuujitsunosugoshikataha"), u8("きゅうじつのすごしかたは"));
    return fake;
  }();
  return service;
}

// Leaves id and ordinal unset; bankOf() fills them in from the entry's place in the list.
InterviewEntry entry(const char* source, const char* question, const char* answer = "") {
  InterviewEntry e;
  e.source = u8(source);
  e.question = u8(question);
  e.answer = u8(answer);
  return e;
}

// Gives each entry its list position as id and a number counted from 1 within its source. Sources
// 通用, 通用, A社 get ids 0, 1, 2 and ordinals 1, 2, 1. The list is taken by value, so the caller's
// entries stay as they were.
InterviewBank bankOf(QList<InterviewEntry> entries) {
  QHash<QString, qint64> ordinals;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    entries[i].id = i;
    entries[i].ordinal = ++ordinals[entries[i].source];
  }
  return InterviewBank(entries, {}, readings());
}

QStringList questions(const QList<InterviewEntry>& entries) {
  QStringList list;
  for (const InterviewEntry& e : entries) list.append(e.question);
  return list;
}

// Pins the table sizes and the row of 志望動機, so adding an intent, a synonym of that row or a filler
// phrase means updating the numbers here.
TEST(InterviewIntents, TablesHaveTheirFixedSizes) {
  EXPECT_EQ(InterviewBank::intents().size(), 29);
  EXPECT_EQ(InterviewBank::intents()[1].synonyms.size(), 24);
  EXPECT_EQ(InterviewBank::fillerPhrases().size(), 17);
  const QList<QStringList>& rows = InterviewBank::intentReadings(readings());
  // ASSERT, because the next check indexes into the rows.
  ASSERT_EQ(rows.size(), 29);
  // Only readings longer than five characters: 志望動機 has one, the rest have none here.
  EXPECT_EQ(rows[1], QStringList{u8("shiboudouki")});
  // Compares addresses, not contents: a second call with the same service must return the very
  // same list rather than build a new one.
  EXPECT_EQ(&InterviewBank::intentReadings(readings()), &rows);
}

// Once the fillers are gone 弱みを remains, which gives the overlapping pairs 弱み and みを. The synonym
// 弱み also stands for the intent key 短所, which gets weight 2 against 1 for a heard token. The key
// stays out of the tokens because it was not in the heard text.
TEST(InterviewQueryAnalysis, FillersGoAndHeardIntentKeysWeighDouble) {
  const QueryAnalysis analysis =
      InterviewBank::analyzeQuery(u8("えーと、弱みを教えてください"), readings());
  EXPECT_EQ(analysis.intents, QStringList{u8("短所")});
  EXPECT_EQ(analysis.tokens, (QSet<QString>{u8("弱み"), u8("みを")}));
  EXPECT_EQ(analysis.weights.value(u8("弱み")), 1.0);
  EXPECT_EQ(analysis.weights.value(u8("短所")), 2.0);
  EXPECT_FALSE(analysis.tokens.contains(u8("短所")));
}

TEST(InterviewQueryAnalysis, IntentHeardThroughItsReadingOnWordBoundaries) {
  EXPECT_EQ(InterviewBank::analyzeQuery(u8("しぼうどうきは"), readings()).intents,
            QStringList{u8("志望動機")});
  // The reading sits inside a longer word: no boundary at its start.
  static const test::FakeReadingService glued = [] {
    test::FakeReadingService fake;
    fake.addWord(u8("あしぼうどうき"), u8("ashiboudouki"));
    return fake;
  }();
  // The romaji "ashiboudouki" contains "shiboudouki" from its second letter, so a plain substring
  // search would wrongly report the intent.
  EXPECT_TRUE(InterviewBank::analyzeQuery(u8("あしぼうどうき"), glued).intents.isEmpty());
}

// An intent key and its synonyms are treated differently on the two sides. Hearing 大変 itself
// raises no intent, while hearing 苦労した raises the intent whose key is 大変; in an entry's question
// the key does count. The bank at the end shows both halves working together in match().
TEST(InterviewSharedIntents, TheKeyCountsInAnEntryQuestionButIsNotHeard) {
  EXPECT_TRUE(InterviewBank::analyzeQuery(u8("大変なことは"), readings()).intents.isEmpty());
  const QueryAnalysis heard = InterviewBank::analyzeQuery(u8("苦労したこと"), readings());
  EXPECT_EQ(heard.intents, QStringList{u8("大変")});
  EXPECT_EQ(InterviewBank::sharedIntents(u8("一番大変なことは何でしたか"), heard.intents),
            QSet<QString>{u8("大変")});
  EXPECT_TRUE(InterviewBank::sharedIntents(u8("一番大変なことは何でしたか"), {}).isEmpty());

  const InterviewBank bank =
      bankOf({entry("通用", "趣味は何ですか"), entry("通用", "一番大変なことは何でしたか")});
  const auto match = bank.match(u8("苦労したことは"));
  ASSERT_TRUE(match.has_value());
  EXPECT_EQ(match->entry.question, u8("一番大変なことは何でしたか"));
  EXPECT_TRUE(match->hasIntent);
  EXPECT_TRUE(match->anchored);
}

// The heard text and the A社 question have no pair of characters in common, so their intent is what
// links them. The general entry with the identical wording moves to the alternates, which means
// the chosen entry need not be the one with the highest score.
TEST(InterviewMatchCompany, CompanyEntryOfTheSameIntentWinsOverAHigherGeneralOne) {
  const InterviewBank bank = bankOf({entry("通用", "志望動機を教えてください", "通用の答え"),
                                     entry("通用", "自己紹介をお願いします"),
                                     entry("A社", "当社を選んだ理由", "A社の答え")});
  const auto match = bank.match(u8("志望動機を教えてください"));
  ASSERT_TRUE(match.has_value());
  EXPECT_EQ(match->entry.source, u8("A社"));
  EXPECT_EQ(questions(match->alternates), QStringList{u8("志望動機を教えてください")});
  EXPECT_TRUE(match->anchored);
  EXPECT_TRUE(match->hasIntent);
  EXPECT_FALSE(match->byReading);
  // The company entry keeps its own, lower score.
  const auto generalOnly = bankOf({entry("通用", "志望動機を教えてください", "通用の答え")})
                               .match(u8("志望動機を教えてください"));
  ASSERT_TRUE(generalOnly.has_value());
  EXPECT_LT(match->score, generalOnly->score);
}

// One bank to which the same two-part question is put. An empty secondQuestion means that the
// match must have no second answer.
struct TwoPartCase {
  const char* name;
  QList<InterviewEntry> entries;
  const char* entryQuestion;
  std::optional<const char*> secondQuestion;
};

class InterviewMatchTwoPart : public testing::TestWithParam<TwoPartCase> {};

TEST_P(InterviewMatchTwoPart, PartsInTheAskedOrder) {
  // The heard text names 強み before 短所, so the parts come out in that order for each row, even when
  // the bank has no entry for one of them.
  const auto match = bankOf(GetParam().entries).match(u8("強みと短所を教えてください"));
  ASSERT_TRUE(match.has_value());
  EXPECT_EQ(match->compoundParts, (QStringList{u8("強み"), u8("短所")}));
  EXPECT_EQ(match->entry.question, u8(GetParam().entryQuestion));
  // Reduces both sides to an optional question text, so a missing second answer compares equal to
  // an expected nullopt.
  EXPECT_EQ(
      match->second ? std::optional(match->second->question) : std::nullopt,
      GetParam().secondQuestion ? std::optional(u8(*GetParam().secondQuestion)) : std::nullopt);
  EXPECT_TRUE(match->anchored);
  EXPECT_TRUE(match->hasIntent);
  // An entry already given as the first or second answer must not be offered again as an
  // alternate.
  for (const InterviewEntry& alternate : match->alternates) {
    EXPECT_NE(alternate, match->entry);
    if (match->second) {
      EXPECT_NE(alternate, *match->second);
    }
  }
}

// The first bank lists 短所 before 強み to show that the asked order wins over bank order. In the
// second, a company entry takes the first part from a general one. In the third, one entry covers
// both keys, 弱み counting as 短所, and is returned once. In the last, nothing covers 強み, so the 短所
// entry moves up to be the first answer.
INSTANTIATE_TEST_SUITE_P(
    Banks, InterviewMatchTwoPart,
    testing::Values(
        TwoPartCase{"twoEntries",
                    {entry("通用", "あなたの短所は何ですか"),
                     entry("通用", "あなたの強みは何ですか"), entry("通用", "趣味は何ですか")},
                    "あなたの強みは何ですか",
                    "あなたの短所は何ですか"},
        TwoPartCase{"companyPickFirst",
                    {entry("通用", "あなたの強みは何ですか"), entry("A社", "強みを一つ"),
                     entry("通用", "あなたの短所は何ですか")},
                    "強みを一つ",
                    "あなたの短所は何ですか"},
        TwoPartCase{"sameEntry",
                    {entry("通用", "強みと弱みを教えてください"), entry("通用", "趣味は何ですか")},
                    "強みと弱みを教えてください",
                    std::nullopt},
        TwoPartCase{"firstKeyMissing",
                    {entry("通用", "あなたの短所は何ですか"), entry("通用", "趣味は何ですか")},
                    "あなたの短所は何ですか",
                    std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

// Both ends are included, so 10 to 59 gives 50 words and 10 to 26 gives 17.
QString numberWords(int from, int to) {
  QStringList words;
  for (int n = from; n <= to; ++n) words.append(QString::number(n));
  return words.join(u' ');
}

// The entry with 17 of the 50 heard words has a coverage of 17 / 50 = 0.34 and just passes; the
// one with 16 has 0.32 and is refused. Numbers carry no intent, so the token gate alone decides.
TEST(InterviewMatchGate, TwoSharedTokensAndACoverageOfAtLeastPoint34) {
  const QString heard = numberWords(10, 59);  // 50 one-token words
  const auto atGate =
      bankOf({entry("通用", numberWords(10, 26).toUtf8().constData())}).match(heard);
  ASSERT_TRUE(atGate.has_value());
  EXPECT_EQ(atGate->coverage, 0.34);
  EXPECT_FALSE(atGate->hasIntent);
  EXPECT_FALSE(atGate->anchored);

  EXPECT_EQ(bankOf({entry("通用", numberWords(10, 25).toUtf8().constData())}).match(heard),
            std::nullopt);
  // One shared token is never enough, whatever the coverage.
  EXPECT_EQ(bankOf({entry("通用", "10")}).match(u8("10 99")), std::nullopt);
  EXPECT_TRUE(bankOf({entry("通用", "10 99")}).match(u8("10 99")).has_value());
}

// The first question consists of filler words put to a bank that has an entry; the second is a
// real question put to an empty bank. Both must give no match.
TEST(InterviewMatchGate, NoTokensNoMatchAndNoReadingFallback) {
  const InterviewBank bank = bankOf({entry("通用", "休日の過ごし方は")});
  EXPECT_EQ(bank.match(u8("えーと、お願いします。")), std::nullopt);
  EXPECT_EQ(bankOf({}).match(u8("きゅうじつのすごしかたは")), std::nullopt);
}

// The extra words "first" and "other" have the same length and neither is heard, so the two scores
// tie and the earlier entry has to win.
TEST(InterviewMatchOrder, EqualScoresKeepBankOrder) {
  const auto match =
      bankOf({entry("通用", "10 11 first"), entry("通用", "10 11 other")}).match(u8("10 11"));
  ASSERT_TRUE(match.has_value());
  EXPECT_EQ(match->entry.question, u8("10 11 first"));
  EXPECT_EQ(questions(match->alternates), QStringList{u8("10 11 other")});
}

// As written, the two questions share just the pair ごし, too little for the two-token gate, so the
// entry is found by its reading.
TEST(InterviewMatchReading, KanaQuestionFoundByReadingWithCappedConfidence) {
  const InterviewBank bank =
      bankOf({entry("通用", "趣味は何ですか"), entry("A社", "休日の過ごし方は", "散歩です。")});
  const auto match = bank.match(u8("きゅうじつのすごしかたは？"));
  ASSERT_TRUE(match.has_value());
  EXPECT_EQ(match->entry.question, u8("休日の過ごし方は"));
  EXPECT_TRUE(match->byReading);
  EXPECT_FALSE(match->hasIntent);
  EXPECT_FALSE(match->anchored);
  EXPECT_EQ(match->coverage, 0.5);
  EXPECT_GT(match->score, 0.0);
  EXPECT_LE(match->confidence(), 1);
  // Compares whole matches, score and alternates included: match() must hand back the result of
  // matchByReading() unchanged.
  EXPECT_EQ(bank.matchByReading(u8("きゅうじつのすごしかたは？")), match);
  // Fewer than four distinct reading tokens: nothing.
  EXPECT_EQ(bank.matchByReading(u8("の")), std::nullopt);
}

// Unlike the test above, the kana here spells an intent. That intent is recognised during analysis
// and the entry is found in the ordinary way, so byReading stays false and the match is anchored.
TEST(InterviewMatchReading, KanaIntentReadingFindsTheEntry) {
  const auto match =
      bankOf({entry("通用", "自己紹介をお願いします"), entry("通用", "志望動機を教えてください")})
          .match(u8("しぼうどうきは"));
  ASSERT_TRUE(match.has_value());
  EXPECT_EQ(match->entry.question, u8("志望動機を教えてください"));
  EXPECT_FALSE(match->byReading);
  EXPECT_TRUE(match->anchored);
}

struct ConfidenceCase {
  const char* name;
  double score;
  double coverage;
  bool anchored;
  bool byReading;
  bool followUp;
  int expected;
};

class InterviewMatchConfidence : public testing::TestWithParam<ConfidenceCase> {};

// The entry is left empty, since the grade must follow from the fields set here. A default
// follow-up context is enough, because its presence is what counts.
TEST_P(InterviewMatchConfidence, Grades) {
  InterviewMatch match;
  match.score = GetParam().score;
  match.coverage = GetParam().coverage;
  match.anchored = GetParam().anchored;
  match.byReading = GetParam().byReading;
  if (GetParam().followUp) match.followUp = InterviewFollowUpContext{};
  EXPECT_EQ(match.confidence(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, InterviewMatchConfidence,
    testing::Values(ConfidenceCase{"anchored6", 6, 0, true, false, false, 2},
                    ConfidenceCase{"anchored5_9", 5.9, 0, true, false, false, 1},
                    ConfidenceCase{"anchored3_9", 3.9, 0, true, false, false, 0},
                    ConfidenceCase{"score4_5cov0_3", 4.5, 0.3, false, false, false, 1},
                    ConfidenceCase{"score9cov0_49", 9, 0.49, false, false, false, 1},
                    ConfidenceCase{"score9cov0_5", 9, 0.5, false, false, false, 2},
                    ConfidenceCase{"score4_4", 4.4, 0.9, false, false, false, 0},
                    ConfidenceCase{"byReadingCapped", 9, 0.5, false, true, false, 1},
                    ConfidenceCase{"followUp", 0, 0, false, false, true, 2},
                    ConfidenceCase{"followUpByReading", 0, 0.5, false, true, true, 2}),
    [](const auto& row) { return std::string(row.param.name); });

// In the first answer the mark stands before the full stop, and just that sentence goes. In the
// second it follows the full stop and still takes the sentence before it along, which leaves
// nothing.
TEST(InterviewConfirmedAnswer, DropsSentencesToConfirm) {
  InterviewEntry e =
      entry("A社", "q", "本社は東京です。社員数は500名（要確認）。よろしくお願いします。");
  EXPECT_EQ(confirmedAnswer(e), u8("本社は東京です。よろしくお願いします。"));
  e.answer = u8("残業は少ないです。（要確認）");
  EXPECT_EQ(confirmedAnswer(e), QString());
}

}  // namespace
}  // namespace orvane
