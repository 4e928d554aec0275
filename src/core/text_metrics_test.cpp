/*
 * Checks the whitespace, character, token and transcript-tail helpers against answers worked out
 * another way: Unicode properties, the grapheme functions in text, a full LCS table and the
 * complete transcript split. Tables of fixed results cover cases that are easy to get wrong, such
 * as combining marks, flags and CR LF. The random tests use fixed seeds, so a failing input comes
 * back when the test is run again with the same standard library. The tests share no state and can
 * run in any order.
 */
#include "core/text_metrics.h"

#include <gtest/gtest.h>

#include <random>

#include "core/transcript_text_processor.h"
#include "core/transcript_units_tail.h"
#include "foundation/text.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

using namespace Qt::StringLiterals;
using namespace text_metrics;

TEST(WhitespaceUnit, IsTheWhiteSpacePropertyOverTheWholeBmp) {
  // The counter is wider than 16 bits because a char16_t would wrap from 0xFFFF to 0 and the loop
  // would never end.
  for (char32_t c = 0; c < 0x10000; ++c) {
    ASSERT_EQ(isWhitespaceUnit(char16_t(c)), text::isWhitespace(c)) << std::hex << unsigned(c);
    ASSERT_EQ(isWhitespaceUnit(char16_t(c)), QChar::isSpace(c)) << std::hex << unsigned(c);
  }
}

TEST(CharacterBoundaries, AgreeWithFoundationOnMixedText) {
  const QString texts[] = {u"abc"_s,
                           u"a\r\nb"_s,
                           u"e\u0301x"_s,
                           u"🇯🇵🇰🇷x"_s,
                           u"👨‍👩‍👧 family"_s,
                           u"ｶﾞ가각"_s,
                           u"か\u3099ー、「テスト」！ｶﾞ〇々〜"_s,  // combining voicing mark
                           u"\u3000\u302Aa\uFF21\uFF9E"_s,
                           u"\u0600\u0661x"_s};  // a Prepend mark joins what follows
  for (const QString& s : texts) {
    const QList<qsizetype> expected = text::graphemeBoundaries(s);
    const std::vector<qsizetype> bounds = characterBoundaries(s);
    EXPECT_EQ(QList<qsizetype>(bounds.begin(), bounds.end()), expected) << s.toStdString();
    EXPECT_EQ(characterCount(s), text::graphemeCount(s)) << s.toStdString();
    // Offsets inside surrogate pairs and clusters are asked about too, and both ends of the text
    // are included.
    for (qsizetype offset = 0; offset <= s.size(); ++offset) {
      EXPECT_EQ(isCharacterBoundary(s, offset), expected.contains(offset))
          << s.toStdString() << " at " << offset;
    }
    // One cursor serves the whole walk, alternating after and before, so its answers must not
    // depend on the direction of the previous call.
    CharacterCursor cursor(s);
    for (qsizetype k = 0; k + 1 < expected.size(); ++k) {
      EXPECT_EQ(cursor.after(expected[k]), expected[k + 1]) << s.toStdString();
      EXPECT_EQ(cursor.before(expected[k + 1]), expected[k]) << s.toStdString();
    }
  }
}

struct PrefixCase {
  const char* name;
  QString a;
  QString b;
  qsizetype expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name when a case fails.
void PrintTo(const PrefixCase& c, std::ostream* os) { *os << c.name; }

class CommonPrefixLength : public testing::TestWithParam<PrefixCase> {};

TEST_P(CommonPrefixLength, CountsWholeEqualCharacters) {
  EXPECT_EQ(commonPrefixLength(GetParam().a, GetParam().b), GetParam().expected);
  // The shared prefix is symmetric, so swapping the arguments must give the same number.
  EXPECT_EQ(commonPrefixLength(GetParam().b, GetParam().a), GetParam().expected);
}

// In the first row "hello " with its space gives 6. In the last, CR LF is one character on one
// side and a lone CR stands on the other, so only "a" matches and the result is 1.
INSTANTIATE_TEST_SUITE_P(
    Table, CommonPrefixLength,
    testing::Values(PrefixCase{"ascii", u"hello world"_s, u"hello there"_s, 6},
                    PrefixCase{"equal", u"今日は"_s, u"今日は"_s, 3},
                    PrefixCase{"empty", u""_s, u"abc"_s, 0},
                    // "e" is not "é": the accent joins the e into another character.
                    PrefixCase{"combining_mark", u"cafe\u0301"_s, u"cafe"_s, 3},
                    PrefixCase{"flags_share_first_scalar", u"🇯🇵"_s, u"🇯🇲"_s, 0},
                    PrefixCase{"crlf_vs_cr", u"a\r\nb"_s, u"a\rb"_s, 1}));

TEST(StartsWithCharacters, RespectsClusters) {
  EXPECT_TRUE(startsWithCharacters(u"今日は晴れ"_s, u"今日は"_s));
  EXPECT_FALSE(startsWithCharacters(u"e\u0301"_s, u"e"_s));
  EXPECT_FALSE(startsWithCharacters(u"👍🏽"_s, u"👍"_s));
  EXPECT_TRUE(startsWithCharacters(u"abc"_s, u""_s));
}

TEST(CollapsedReader, ComparesWithoutBuilding) {
  EXPECT_TRUE(collapsedEquals(u"  a \n\t b  "_s, u"a b"_s));
  EXPECT_FALSE(collapsedEquals(u"a b"_s, u"a b c"_s));
  EXPECT_FALSE(collapsedEquals(u"ab"_s, u"a b"_s));
  EXPECT_TRUE(collapsedEquals(u" "_s, u""_s));
  // The text collapses to "Hello there", 11 units, all of which begin the second argument. A text
  // that runs past its target gives -1, and an empty one gives 0.
  EXPECT_EQ(collapsedPrefixLength(u" Hello \n there "_s, u"Hello there how"_s), 11);
  EXPECT_EQ(collapsedPrefixLength(u"Hello there how are you"_s, u"Hello there"_s), -1);
  EXPECT_EQ(collapsedPrefixLength(u""_s, u"abc"_s), 0);
}

TEST(ComparisonTokens, LettersDigitsLowerCasedTwoCharactersOrMore) {
  // The apostrophe splits "We'll" into two tokens, and the single letter "a" is dropped as too
  // short.
  EXPECT_EQ(comparisonTokens(u"We'll ship a NEW v2 build, ok?"_s),
            (QStringList{u"we"_s, u"ll"_s, u"ship"_s, u"new"_s, u"v2"_s, u"build"_s, u"ok"_s}));
  EXPECT_EQ(comparisonTokens(u"今日は 晴れ。"_s), (QStringList{u"今日は"_s, u"晴れ"_s}));
  EXPECT_TRUE(comparisonTokens(u"a b c !!"_s).isEmpty());
}

TEST(HasAtLeastTokens, AgreesWithTokenList) {
  const QString texts[] = {u"We'll ship a NEW v2 build, ok?"_s,
                           u"a b c d e"_s,
                           u"one two three four"_s,
                           u"İstanbul Ölçü çok"_s,
                           u"x\ty zz"_s,
                           u""_s};
  for (const QString& s : texts) {
    const qsizetype count = comparisonTokens(s).size();
    // Going one past the count covers the first n that must fail; n = 0 must hold even for the
    // empty text.
    for (qsizetype n = 0; n <= count + 1; ++n) {
      EXPECT_EQ(hasAtLeastTokens(s, n), count >= n) << s.toStdString() << " n=" << n;
    }
  }
}

// Cell t[i][j] holds the LCS length of the first i tokens of a and the first j of b. Row 0 and
// column 0 stay zero, so an empty list gives 0. For 1,2,3 against 2,3 the last cell is 2.
qsizetype naiveLcs(const QStringList& a, const QStringList& b) {
  std::vector<std::vector<qsizetype>> t(a.size() + 1, std::vector<qsizetype>(b.size() + 1, 0));
  for (qsizetype i = 1; i <= a.size(); ++i) {
    for (qsizetype j = 1; j <= b.size(); ++j) {
      t[i][j] = a[i - 1] == b[j - 1] ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
    }
  }
  return t[a.size()][b.size()];
}

TEST(LongestCommonTokenSubsequence, MatchesFullTableOnRandomLists) {
  std::mt19937 random(7);
  // With only five different words, the lists repeat tokens often and give the LCS many competing
  // matches.
  std::uniform_int_distribution<int> word(0, 4);
  std::uniform_int_distribution<int> length(0, 12);
  for (int round = 0; round < 500; ++round) {
    QStringList a;
    QStringList b;
    for (int i = length(random); i > 0; --i) a.append(QString::number(word(random)));
    for (int i = length(random); i > 0; --i) b.append(QString::number(word(random)));
    ASSERT_EQ(longestCommonTokenSubsequence(a, b), naiveLcs(a, b))
        << a.join(u',').toStdString() << " / " << b.join(u',').toStdString();
  }
}

TEST(SharedCharacterBigrams, CountsMultisetIntersection) {
  // "aaa" holds the pair "aa" twice and "aa" holds it once; the smaller count, 1, is shared.
  EXPECT_EQ(sharedCharacterBigrams(u"aaa"_s, u"aa"_s), 1);
  EXPECT_EQ(sharedCharacterBigrams(u"aaaa"_s, u"aaa"_s), 2);
  EXPECT_EQ(sharedCharacterBigrams(u"abc"_s, u"abd"_s), 1);
  EXPECT_EQ(sharedCharacterBigrams(u"a"_s, u"a"_s), 0);
}

// The tail reader must give exactly the last units of the full split, separators included.
TEST(LastTranscriptUnits, EqualsTailOfFullSplitOnRandomTexts) {
  const QString pieces[] = {u"a"_s,  u"b c"_s,  u" "_s,    u"\t"_s,  u"\n"_s,
                            u"\r"_s, u"\r\n"_s, u"今日"_s, u"\n\n"_s};
  std::mt19937 random(11);
  std::uniform_int_distribution<int> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 14);
  for (int round = 0; round < 2000; ++round) {
    QString text;
    for (int i = length(random); i > 0; --i) text += pieces[pick(random)];
    const QList<TranscriptUnit> all = TranscriptTextProcessor::transcriptUnits(text);
    for (qsizetype k = 0; k <= all.size() + 1; ++k) {
      // When k exceeds the number of units the start is held at 0, so the whole list is expected.
      const QList<TranscriptUnit> expected = all.mid(std::max<qsizetype>(0, all.size() - k));
      ASSERT_EQ(transcript_detail::lastTranscriptUnits(text, k), expected)
          << "text=" << text.toStdString() << " k=" << k;
    }
    for (qsizetype k = 0; k <= all.size() + 1; ++k) {
      ASSERT_EQ(transcript_detail::hasAtLeastTranscriptUnits(text, k), all.size() >= k)
          << "text=" << text.toStdString() << " k=" << k;
    }
  }
}

}  // namespace
}  // namespace orvane
