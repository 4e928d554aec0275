/*
 * Checks the path from text to search score: normalising and splitting into words, pairing
 * adjacent characters, doing the same over the words' readings, and ranking token lists with the
 * BM25 index. Readings come from a fake service filled by the fixture, so the expected pairs
 * depend on that small table and not on a system dictionary. Token lists are compared with order
 * and repeats, since the index counts repeated tokens. The index tests use documents small enough
 * to work out by hand.
 */
#include "interview/bank/bank_tokens.h"

#include <gtest/gtest.h>

#include <cmath>

#include "interview/bank/bm25_index.h"
#include "interview/bank/interview_text.h"
#include "support/fake_reading_service.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

QStringList list(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* item : items) out.append(u8(item));
  return out;
}

// A word of n characters gives n - 1 pairs, so the 11 characters of the first row give 10. Letters
// and digits share a word, hence "c1", while "、" breaks one, so no pair joins 介 and お. Half-width
// and full-width input must give the same tokens as the plain form.
TEST(BigramTokens, Table) {
  const std::pair<const char*, QStringList> cases[] = {
      {"自己紹介をお願いします",
       list({"自己", "己紹", "紹介", "介を", "をお", "お願", "願い", "いし", "しま", "ます"})},
      {"IT 企業?", list({"it", "企業"})},
      {"A", list({"a"})},
      {"ＡＢＣ１２", list({"ab", "bc", "c1", "12"})},
      {"abc12", list({"ab", "bc", "c1", "12"})},
      {"自己紹介、お願い", list({"自己", "己紹", "紹介", "お願", "願い"})},
      {"私 は", list({"私", "は"})},
      {"ｶﾀｶﾅ", list({"カタ", "タカ", "カナ"})},
      {"、。!?", {}},
      {"", {}},
      {"e\u0301t\u00e9", list({"\u00e9t", "t\u00e9"})},  // composed by NFKC
  };
  for (const auto& [text, tokens] : cases) {
    EXPECT_EQ(bigramTokens(u8(text)), tokens) << text;
  }
}

TEST(SplitWords, KeepsRunsOfLettersAndDigitsAndHonoursItsOptions) {
  using interview_text::splitWords;
  // The long vowel mark "ー" and the full-width digit both count as word characters, so "c１ー" stays
  // whole.
  EXPECT_EQ(splitWords(u8("ab, c１ー  d")), list({"ab", "c１ー", "d"}));
  // With false as the last argument the empty piece between the two commas is kept; 0 sets no
  // limit on the pieces.
  EXPECT_EQ(splitWords(u8("a,,b"), 0, false), list({"a", "", "b"}));
  // A limit of 2 stops the cutting after one piece, and the rest keeps its separator.
  EXPECT_EQ(splitWords(u8("a b c"), 2), list({"a", "b c"}));
  // Splitting does not normalise: NFKC would turn this one numeral into three letters.
  EXPECT_EQ(splitWords(u8("Ⅻ")), list({"Ⅻ"}));
}

// Lengths can change in both directions: "ｶﾞ" shrinks from two code points to one, and "İ" grows
// into "i" with a combining dot. Offsets into the raw text therefore do not fit the normalised
// one.
TEST(Normalization, FoldsWidthsCaseAndHalfWidthKana) {
  EXPECT_EQ(interview_text::normalized(u8("ＡＢＣ？ｶﾞ")), u8("abc?ガ"));
  EXPECT_EQ(interview_text::normalized(u8("İ")), u8("i\u0307"));
}

class FakeReadings : public testing::Test {
 protected:
  // The hiragana entries are keyed by what is left of the romaji after folding and filtering, with
  // the parts of a word run together: "jiko" and "shōkai" are looked up as "jikoshokai".
  FakeReadings() {
    readings.addWord(u8("自己"), u8("jiko"));
    readings.addWord(u8("紹介"), u8("shōkai"));
    readings.addWord(u8("じこ"), u8("jiko"));
    readings.addWord(u8("を"), u8("wo"));
    // The hyphen is filtered out, which leaves "bango1". No hiragana is registered for that, so
    // this word has a romaji reading but no reading pairs.
    readings.addWord(u8("番号"), u8("bango-1"));
    readings.addHiragana(u8("jikoshokai"), u8("じこしょかい"));
    readings.addHiragana(u8("jiko"), u8("じこ"));
    readings.addHiragana(u8("wo"), u8("を"));
  }
  test::FakeReadingService readings;
};

// Boundaries are running lengths: "jiko" ends at 4 and "shokai", 6 more, at 10. A word without
// romaji, such as 謎, adds neither text nor a boundary, so the next word continues at 4.
TEST_F(FakeReadings, RomajiReadingFoldsKeepsLettersAndDigitsAndMarksWordEnds) {
  EXPECT_EQ(romajiReading(u8("自己紹介"), readings), (RomajiReading{u8("jikoshokai"), {0, 4, 10}}));
  EXPECT_EQ(romajiReading(u8("自己 謎 番号"), readings),
            (RomajiReading{u8("jikobango1"), {0, 4, 10}}));
  EXPECT_EQ(romajiReading(u8("謎"), readings), (RomajiReading{QString(), {0}}));
  EXPECT_EQ(romajiReading(QString(), readings), (RomajiReading{QString(), {0}}));
}

// The pair こし spans 自己 and 紹介 because both belong to one run of letters, whose readings are joined
// before pairing. Punctuation and spaces end a run, so かい and the following じこ are not bridged,
// and the repeated じこ is kept.
TEST_F(FakeReadings, ReadingBigramsAndTokens) {
  EXPECT_EQ(readingBigrams(u8("自己紹介"), readings),
            list({"じこ", "こし", "しょ", "ょか", "かい"}));
  EXPECT_EQ(readingBigrams(u8("を"), readings), list({"を"}));
  EXPECT_TRUE(readingBigrams(u8("謎"), readings).isEmpty());
  EXPECT_TRUE(readingBigrams(u8("番号"), readings).isEmpty());  // no kana for its reading
  EXPECT_EQ(readingTokens(u8("自己紹介、じこ 謎"), readings),
            list({"じこ", "こし", "しょ", "ょか", "かい", "じこ"}));
}

// Six tokens over three documents give the average length of 2. The query term "z" is in no
// document and must be ignored despite its weight of 5.
TEST(BM25Index, ThreeDocumentsAgainstHandComputedNumbers) {
  const BM25Index index({list({"a", "b", "a"}), list({"b", "c"}), list({"c"})});
  EXPECT_EQ(index.lengths(), (QList<qint64>{3, 2, 1}));
  EXPECT_DOUBLE_EQ(index.averageLength(), 2.0);
  EXPECT_EQ(index.termFrequencies()[0], (QHash<QString, qint64>{{u8("a"), 2}, {u8("b"), 1}}));
  EXPECT_EQ(index.tokenSets()[1], (QSet<QString>{u8("b"), u8("c")}));
  // ln((N - df + 0.5) / (df + 0.5) + 1) with N = 3: df(a) = 1, df(b) = df(c) = 2.
  EXPECT_NEAR(index.idf().value(u8("a")), 0.9808292530117262, 1e-12);
  EXPECT_NEAR(index.idf().value(u8("b")), 0.4700036292457356, 1e-12);
  EXPECT_NEAR(index.idf().value(u8("c")), 0.4700036292457356, 1e-12);
  const QHash<QString, double> query{{u8("a"), 1.0}, {u8("b"), 2.0}, {u8("z"), 5.0}};
  // Document 0 (len 3): a: 2.5 * 2 * 0.98083 / (1.5 * 1.375 + 2) = 1.2071745
  //                     b: 2.5 * 1 * 2 * 0.47000 / (1.5 * 1.375 + 1) = 0.7673529
  EXPECT_NEAR(index.bm25Score(query, 0, 1.5, 0.75), 1.9745274, 1e-6);
  // Document 1 (len 2): b: 2.5 * 1 * 0.94001 / (1.5 * 1.0 + 1) = 0.9400073
  EXPECT_NEAR(index.bm25Score(query, 1, 1.5, 0.75), 0.9400073, 1e-6);
  // Document 2 holds only "c", which the query does not ask for.
  EXPECT_DOUBLE_EQ(index.bm25Score(query, 2, 1.5, 0.75), 0.0);
}

TEST(BM25Index, EmptyIndexAndEmptyDocuments) {
  const BM25Index empty;
  EXPECT_TRUE(empty.termFrequencies().isEmpty());
  EXPECT_TRUE(empty.lengths().isEmpty());
  EXPECT_TRUE(empty.tokenSets().isEmpty());
  EXPECT_TRUE(empty.idf().isEmpty());
  EXPECT_DOUBLE_EQ(empty.averageLength(), 1.0);

  const BM25Index withEmpty({QStringList{}, list({"x"}), QStringList{}});
  EXPECT_EQ(withEmpty.lengths()[0], 0);
  EXPECT_TRUE(withEmpty.tokenSets()[0].isEmpty());
  EXPECT_TRUE(withEmpty.termFrequencies()[0].isEmpty());
  EXPECT_DOUBLE_EQ(withEmpty.averageLength(), 1.0);  // mean 1/3, raised to 1
  EXPECT_DOUBLE_EQ(withEmpty.bm25Score({{u8("x"), 1.0}}, 0, 1.5, 0.75), 0.0);
  // The document has the average length of 1, so the norm is 1.5 and the factor 2.5 * 1 / (1.5 +
  // 1) is 1: the score is the bare idf, about 0.98.
  EXPECT_GT(withEmpty.bm25Score({{u8("x"), 1.0}}, 1, 1.5, 0.75), 0.0);
}

// With df = N = 3 the fraction is 0.5 / 3.5, whose logarithm alone is negative. The added 1 lifts
// it to ln(1.143), about 0.13.
TEST(BM25Index, ATermInEveryDocumentKeepsAPositiveIdf) {
  const BM25Index index({list({"t"}), list({"t"}), list({"t", "u"})});
  EXPECT_NEAR(index.idf().value(u8("t")), std::log(0.5 / 3.5 + 1.0), 1e-12);
  EXPECT_GT(index.idf().value(u8("t")), 0.0);
}

}  // namespace
}  // namespace orvane
