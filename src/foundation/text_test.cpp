/*
 * Checks the text helpers against hand-written tables and, where a table would be too small,
 * against ICU itself. One table of strings with their sizes in four units and their cluster
 * offsets drives the counting, encoder and cutting tests, so a row added there is exercised by all
 * three. The shortcut tests compare long generated or random strings with break iterator results,
 * and the whitespace test compares one predicate with the regex matcher over the whole BMP.
 * Strings are mostly compared through `u16`, so that a failure prints readable text.
 */
#include "foundation/text.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringEncoder>

#include <algorithm>
#include <limits>
#include <ranges>
#include <string>
#include <vector>

#include "foundation/regex.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <random>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;

// gtest prints std::u16string readably (escapes included); it cannot print a QString.
std::u16string u16(const QString& s) { return s.toStdU16String(); }

// A scalar above U+FFFF becomes a surrogate pair, so the result has one or two UTF-16 units.
// Callers here keep surrogate values away from it and append those as a raw QChar instead.
QString fromScalar(char32_t c) { return QString::fromUcs4(&c, 1); }

// --- counting and cutting ---

struct CountCase {
  const char* name;
  QString text;
  // An int because that is what graphemeCount returns; the other units are qsizetype.
  int clusters;
  qsizetype scalars;
  qsizetype utf16;
  qsizetype utf8;
  // Holds clusters + 1 offsets, starting at 0 and ending at utf16. The cutting test indexes it
  // with values up to clusters, so a row that breaks this would read past the end.
  QList<qsizetype> boundaries;
};

// The numbers in a row can be derived by hand. The family is three emoji of 2 units and 4 bytes
// each, joined by two U+200D of 1 unit and 3 bytes: 5 scalars, 3*2 + 2 = 8 units, 3*4 + 2*3 = 18
// bytes. Regional indicators pair up from the left, so three of them give a flag of 4 units and a
// single one of 2, hence the offsets 0, 4 and 6.
std::vector<CountCase> countCases() {
  return {
      {"ascii", u"hello"_s, 5, 5, 5, 5, {0, 1, 2, 3, 4, 5}},
      {"empty", QString(), 0, 0, 0, 0, {0}},
      {"family ZWJ sequence", u"👨‍👩‍👧"_s, 1, 5, 8, 18, {0, 8}},
      {"combining acute", u"e\u0301"_s, 1, 2, 2, 3, {0, 2}},
      {"precomposed e acute", u"é"_s, 1, 1, 1, 2, {0, 1}},
      {"CR LF", u"\r\n"_s, 1, 2, 2, 2, {0, 2}},
      {"LF CR", u"\n\r"_s, 2, 2, 2, 2, {0, 1, 2}},
      {"CR LF inside", u"ab\r\ncd"_s, 5, 6, 6, 6, {0, 1, 2, 4, 5, 6}},
      {"CR LF at the end", u"a\r\n"_s, 2, 3, 3, 3, {0, 1, 3}},
      {"surrogate pair", u"𠮷"_s, 1, 1, 2, 4, {0, 2}},
      {"Japanese", u"日本語のテキスト"_s, 8, 8, 8, 24, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"half-width kana with voiced mark", u"ｶﾞ"_s, 1, 2, 2, 6, {0, 2}},
      {"flag", u"🇯🇵"_s, 1, 2, 4, 8, {0, 4}},
      {"three regional indicators", u"🇯🇵🇺"_s, 2, 3, 6, 12, {0, 4, 6}},
      {"skin tone modifier", u"👍🏽"_s, 1, 2, 4, 8, {0, 4}},
      {"Hangul jamo", u"\u1100\u1161\u11A8"_s, 1, 3, 3, 9, {0, 3}},
      {"Devanagari", u"नमस्ते"_s, 3, 6, 6, 18, {0, 1, 2, 6}},
      // A Prepend character joins the character after it.
      {"prepend", u"\u0600"_s + u"12"_s, 2, 3, 3, 4, {0, 2, 3}},
      {"Latin-1", u"naïve café"_s, 10, 10, 10, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"mixed", u"e\u0301\r\nx"_s, 3, 5, 5, 6, {0, 2, 4, 5}},
      {"lone high surrogate", u"a"_s + QChar(0xD800) + u"b"_s, 3, 3, 3, 5, {0, 1, 2, 3}},
      {"reversed surrogates", QString(QChar(0xDC00)) + QChar(0xD800), 2, 2, 2, 6, {0, 1, 2}},
  };
}

TEST(TextCounts, UnitsDifferWhereTheyShould) {
  for (const CountCase& row : countCases()) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(text::graphemeCount(row.text), row.clusters);
    EXPECT_EQ(text::graphemeBoundaries(row.text), row.boundaries);
    EXPECT_EQ(text::scalarCount(row.text), row.scalars);
    EXPECT_EQ(text::utf16Count(row.text), row.utf16);
    EXPECT_EQ(text::utf8Count(row.text), row.utf8);
  }
}

// Stateless matters for rows that end in a high surrogate, such as "reversed surrogates": an
// encoder with state could hold that unit back, waiting for its other half, and the byte count
// would come out short.
TEST(TextCounts, Utf8CountIsWhatTheEncoderWrites) {
  for (const CountCase& row : countCases()) {
    SCOPED_TRACE(row.name);
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    EXPECT_EQ(text::utf8Count(row.text), QByteArray(encoder(row.text)).size());
  }
}

// Every cut lands on a boundary of the table above, whatever the arguments.
TEST(TextCuts, NeverSplitAClusterAndClampTheirArguments) {
  for (const CountCase& row : countCases()) {
    SCOPED_TRACE(row.name);
    const QString& s = row.text;
    const qsizetype count = row.clusters;
    // Turns a cluster index into the UTF-16 offset the table expects, clamping it as the functions
    // must. For "CR LF inside", at(3) is 4 because \r\n fills units 2 and 3, and at(9) is 6, the
    // size of the string.
    const auto at = [&](qsizetype index) {
      return row.boundaries[std::clamp<qsizetype>(index, 0, count)];
    };
    // Runs two steps past each end, so the clamping is exercised even for the empty string, where
    // n goes from -2 to 2.
    for (qsizetype n = -2; n <= count + 2; ++n) {
      SCOPED_TRACE(n);
      EXPECT_EQ(text::utf16OffsetOfGrapheme(s, n), at(n));
      EXPECT_EQ(u16(text::graphemePrefix(s, n)), u16(s.left(at(n))));
      // The last n clusters start at cluster count - n. For "CR LF at the end" with n = 1 that is
      // at(2 - 1) = 1, so the suffix is the whole "\r\n".
      EXPECT_EQ(u16(text::graphemeSuffix(s, n)),
                u16(s.mid(at(count - std::clamp<qsizetype>(n, 0, count)))));
      EXPECT_EQ(u16(text::graphemeMid(s, n)), u16(s.mid(at(n))));
      for (qsizetype length = 0; length <= count + 2; ++length) {
        SCOPED_TRACE(length);
        const qsizetype from = at(n);
        // The start is clamped before the length is added, so a negative start does not use up
        // part of the length. With n = -2 and length = 1 the result must be the first cluster;
        // adding first would give -1, which clamps to an empty cut.
        const qsizetype to = at(std::clamp<qsizetype>(n, 0, count) + length);
        EXPECT_EQ(u16(text::graphemeMid(s, n, length)), u16(s.mid(from, to - from)));
      }
    }
  }
}

TEST(TextCuts, HugeAndNegativeCountsClamp) {
  const QString s = u"a👨‍👩‍👧b"_s;
  // With this value, adding a start to a count overflows qsizetype as soon as the start is above
  // 0, so the graphemeMid calls below fail if the end is computed by a plain sum.
  constexpr qsizetype huge = std::numeric_limits<qsizetype>::max();
  constexpr qsizetype tiny = std::numeric_limits<qsizetype>::min();
  EXPECT_EQ(u16(text::graphemePrefix(s, huge)), u16(s));
  EXPECT_EQ(u16(text::graphemeSuffix(s, huge)), u16(s));
  EXPECT_EQ(u16(text::graphemeMid(s, 1, huge)), u16(u"👨‍👩‍👧b"_s));
  EXPECT_EQ(u16(text::graphemeMid(s, huge, huge)), u"");
  // The start clamps to 0 first and the count then applies in full, which gives "a" and not an
  // empty string.
  EXPECT_EQ(u16(text::graphemeMid(s, tiny, 1)), u"a");
  EXPECT_EQ(u16(text::graphemePrefix(s, tiny)), u"");
  EXPECT_EQ(u16(text::graphemeSuffix(s, tiny)), u"");
  EXPECT_EQ(text::utf16OffsetOfGrapheme(s, huge), s.size());
  EXPECT_EQ(text::utf16OffsetOfGrapheme(s, tiny), 0);
  // Plain ASCII takes the shortcut; it must clamp the same way.
  EXPECT_EQ(u16(text::graphemePrefix(u"abc"_s, huge)), u"abc");
  EXPECT_EQ(u16(text::graphemeSuffix(u"abc"_s, huge)), u"abc");
  EXPECT_EQ(u16(text::graphemeMid(u"abc"_s, 1, huge)), u"bc");
}

// The shortcut treats every unit below U+0300 as its own cluster unless CR LF. Check that against
// ICU for every ordered pair of such units: appending "あ" makes the text non-trivial, so its
// boundaries come from the break iterator.
TEST(TextCuts, ShortcutAgreesWithTheBreakIterator) {
  // Leaving out CR in one pass and LF in the other keeps "\r\n" from ever arising, not even where
  // one pair meets the next. The expected result is then simply one cluster per unit: 767 * 767
  // pairs, or 1,176,578 units, in each pass.
  for (const char16_t excluded : {u'\r', u'\n'}) {
    SCOPED_TRACE(excluded == u'\r' ? "without CR" : "without LF");
    QString pairs;
    for (char16_t first = 0; first < 0x300; ++first) {
      if (first == excluded) continue;
      for (char16_t second = 0; second < 0x300; ++second) {
        if (second == excluded) continue;
        pairs.append(QChar(first));
        pairs.append(QChar(second));
      }
    }
    // The accented letter at the end joins a mark, so the break iterator reads the whole text.
    QList<qsizetype> byIcu = text::graphemeBoundaries(pairs + u"a\u0301"_s);
    // The last offset lies after the two appended units. Once it is removed, the list must run 0,
    // 1, 2 and so on up to pairs.size(), where the appended letter starts.
    ASSERT_EQ(byIcu.takeLast(), pairs.size() + 2);
    EXPECT_EQ(byIcu.size(), pairs.size() + 1);
    EXPECT_TRUE(std::ranges::equal(byIcu, std::views::iota(qsizetype{0}, pairs.size() + 1)));
    // Counted without the appended letter, so this text consists of units below U+0300 alone and
    // takes the shortcut, unlike the call above.
    EXPECT_EQ(text::graphemeCount(pairs), pairs.size());
  }
}

// Text of code points that each stand alone (kana, kanji, full-width forms) takes a shortcut
// too; mixed with ones that join, every cut must still fall where the break iterator puts it.
TEST(TextCuts, CodePointShortcutAgreesWithTheBreakIterator) {
  // The order matters: `alone` below draws from indexes 0 to 12, so the first thirteen entries
  // must be code points that stand alone, CR before LF being the one exception. New joining code
  // points belong after U'ｶ'.
  const std::vector<char32_t> pool = {
      U'a',    U'\r',   U'\n',   U'\t',  U'あ',  U'カ',  U'漢',  U'々',  U'ー',
      U'。',   U'（',   U'Ａ',   U'ｶ',   0xFF9E, 0x3099, 0x0301, 0x200D, 0x1F44D,
      0x1F3FD, 0x1F1EF, 0x1F1F5, 0x1100, 0x1161, 0x11A8, 0xAC00, 0x0915, 0x094D,
      0x093F,  0x0E33,  0x20000, 0xD800, 0xDC00, 0xFE0F, 0x0600, 0x00AD, 0x2028};
  // The fixed seed makes a failing round reproducible with the same standard library; the
  // distributions may give other values with a different one.
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  // Mostly text that stands alone, sometimes with one joining code point in it.
  std::uniform_int_distribution<std::size_t> alone(0, 12);
  UErrorCode status = U_ZERO_ERROR;
  // The test has its own break iterator, so the expected offsets do not depend on the code under
  // test. It is created once and given new text in each round.
  std::unique_ptr<icu::BreakIterator> icuClusters(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  ASSERT_TRUE(U_SUCCESS(status));
  for (int round = 0; round < 3000; ++round) {
    QString s;
    // Lengths cycle through 1 to 9. As 9 is odd and the choice of pool alternates by round, each
    // length meets both kinds of text.
    const int length = 1 + round % 9;
    for (int i = 0; i < length; ++i) {
      // Even rounds use just the entries that stand alone, where nothing but CR LF may join; odd
      // rounds draw from the whole pool.
      const char32_t c = round % 2 == 0 ? pool[alone(random)] : pool[pick(random)];
      // A surrogate is not a scalar, so it goes in as a raw unit. If 0xDC00 happens to follow
      // 0xD800, the two form a valid pair in the string, and both sides must then treat it as one
      // character.
      if (c >= 0xD800 && c <= 0xDFFF) {
        s.append(QChar(static_cast<char16_t>(c)));  // a lone surrogate
      } else {
        s.append(fromScalar(c));
      }
    }
    // This constructor aliases the buffer of s without copying it, so s must not change while the
    // iterator reads. The `false` says that the buffer is not promised to be null-terminated.
    const icu::UnicodeString units(false, reinterpret_cast<const char16_t*>(s.constData()),
                                   static_cast<int32_t>(s.size()));
    icuClusters->setText(units);
    // next() reports the boundaries after the start, so 0 is put in by hand. The last one reported
    // is s.size(), which makes the list one longer than the number of clusters.
    QList<qsizetype> expected{0};
    for (int32_t at = icuClusters->next(); at != icu::BreakIterator::DONE;
         at = icuClusters->next()) {
      expected.append(at);
    }
    if (s.isEmpty()) continue;
    SCOPED_TRACE(testing::PrintToString(u16(s)));
    ASSERT_EQ(text::graphemeBoundaries(s), expected);
    ASSERT_EQ(text::graphemeCount(s), expected.size() - 1);
    // The last n is one more than the number of clusters, so each text also tests a count past its
    // end.
    for (qsizetype n = 0; n <= expected.size(); ++n) {
      const qsizetype end = expected[std::min(n, expected.size() - 1)];
      ASSERT_EQ(u16(text::graphemePrefix(s, n)), u16(s.left(end))) << n;
      ASSERT_EQ(text::utf16OffsetOfGrapheme(s, n), end) << n;
      // Cuts from the second cluster on. With offsets {0, 1, 3} and n = 1 the cut is units 1 to 3;
      // a text of one cluster has its end at index 1, so the expected cut is empty.
      const qsizetype from = expected[std::min<qsizetype>(1, expected.size() - 1)];
      const qsizetype to = expected[std::min(n + 1, expected.size() - 1)];
      ASSERT_EQ(u16(text::graphemeMid(s, 1, n)), u16(s.mid(from, to - from))) << n;
    }
  }
}

// --- normalisation and case ---

TEST(TextNormalization, NfcAndNfkc) {
  struct Row {
    QString input;
    QString nfc;
    QString nfkc;
  };
  // Compatibility characters such as "①" and the half-width kana change under NFKC alone, while
  // the angstrom sign has a canonical mapping and so changes under both.
  const std::vector<Row> rows = {
      {u"ＡＢＣ１２３"_s, u"ＡＢＣ１２３"_s, u"ABC123"_s},
      {u"ｶﾞ"_s, u"ｶﾞ"_s, u"ガ"_s},
      {u"ﾊﾟｿｺﾝ"_s, u"ﾊﾟｿｺﾝ"_s, u"パソコン"_s},
      {u"e\u0301"_s, u"é"_s, u"é"_s},
      {u"\u212B"_s, u"Å"_s, u"Å"_s},  // angstrom sign
      {u"\u1100\u1161\u11A8"_s, u"각"_s, u"각"_s},
      {u"①ﬁ㍻"_s, u"①ﬁ㍻"_s, u"1fi平成"_s},
      {u"全角\u3000空白"_s, u"全角\u3000空白"_s, u"全角 空白"_s},
      {u"plain"_s, u"plain"_s, u"plain"_s},
      {QString(), QString(), QString()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input.toStdString());
    EXPECT_EQ(u16(text::nfc(row.input)), u16(row.nfc));
    EXPECT_EQ(u16(text::nfkc(row.input)), u16(row.nfkc));
  }
}

// Equal constData() addresses show that the result shares the buffer of the input. The last check
// relies on `decomposed` still owning its own buffer, so a newly built result cannot have the same
// address.
TEST(TextNormalization, NormalizedTextIsReturnedWithoutCopying) {
  const QString already = u"日本語 and é"_s;
  EXPECT_EQ(text::nfc(already).constData(), already.constData());
  EXPECT_EQ(text::nfkc(already).constData(), already.constData());
  const QString decomposed = u"e\u0301"_s;
  EXPECT_NE(text::nfc(decomposed).constData(), decomposed.constData());
}

TEST(TextCase, LowercasedUsesFullRootLocaleMappings) {
  // Sigma depends on its position: "ΣΑΣ" ends in "ς", but a lone "Σ" has no letter before it and
  // becomes "σ". "İ" grows from one unit to two, so the length of the input is not a bound for the
  // result.
  const std::vector<std::pair<QString, QString>> rows = {
      {u"HELLO World"_s, u"hello world"_s},
      {u"I"_s, u"i"_s},  // root, not Turkish
      {u"İ"_s, u"i\u0307"_s},
      {u"ΟΔΟΣ"_s, u"οδος"_s},
      {u"ΣΑΣ"_s, u"σας"_s},
      {u"Σ"_s, u"σ"_s},
      {u"ÀÉÎ"_s, u"àéî"_s},
      {u"Straße"_s, u"straße"_s},
      {u"ＡＢＣ"_s, u"ａｂｃ"_s},
      {u"Ⅻ"_s, u"ⅻ"_s},
      {u"ǅ"_s, u"ǆ"_s},
      {u"日本語"_s, u"日本語"_s},
  };
  for (const auto& [input, expected] : rows) {
    SCOPED_TRACE(input.toStdString());
    EXPECT_EQ(u16(text::lowercased(input)), u16(expected));
  }
}

TEST(TextCase, FoldedIgnoresCaseAndDiacritics) {
  // Unlike lower-casing, folding maps both sigmas to "σ", so "ΣΑΣ" and "σας" share a key. U+0390
  // decomposes into iota and two marks, which are both dropped. Hangul syllables come apart into
  // jamo under NFD and are put together again by the final NFC.
  const std::vector<std::pair<QString, QString>> rows = {
      {u"Hello"_s, u"hello"_s},
      {u"Café"_s, u"cafe"_s},
      {u"CAFÉ"_s, u"cafe"_s},
      {u"cafe\u0301"_s, u"cafe"_s},
      {u"Ångström"_s, u"angstrom"_s},
      {u"Straße"_s, u"strasse"_s},
      {u"İstanbul"_s, u"istanbul"_s},
      {u"ΣΑΣ"_s, u"σασ"_s},
      {u"σας"_s, u"σασ"_s},
      {u"\u0390"_s, u"ι"_s},
      {u"ﬁ"_s, u"fi"_s},
      {u"Ａ"_s, u"ａ"_s},
      {u"ガ"_s, u"カ"_s},
      {u"ぱ"_s, u"は"_s},
      {u"ｶ"_s, u"ｶ"_s},
      {u"한국어"_s, u"한국어"_s},  // jamo are letters, not marks
  };
  for (const auto& [input, expected] : rows) {
    SCOPED_TRACE(input.toStdString());
    EXPECT_EQ(u16(text::folded(input)), u16(expected));
  }
}

// A comparison key must be stable and free of what it ignores, for every assigned character.
TEST(TextCase, FoldedIsIdempotentAndMarkFreeForEveryCodePoint) {
  // Asks ICU for Mn directly, because text::isMark covers spacing marks as well, and folding does
  // not remove those.
  const auto isNonspacingMark = [](char32_t k) {
    return u_charType(UChar32(k)) == U_NON_SPACING_MARK;
  };
  int failures = 0;
  // Stops after ten failures, since one broken rule could otherwise report thousands of code
  // points.
  for (char32_t c = 0; c <= 0x10FFFF && failures < 10; ++c) {
    if (u_charType(UChar32(c)) == U_UNASSIGNED || (c >= 0xD800 && c <= 0xDFFF)) continue;
    const QString key = text::folded(fromScalar(c));
    // Folding a key again must leave it unchanged; otherwise a stored key and the key of that key
    // would not match.
    if (text::folded(key) != key || text::containsWhere(key, isNonspacingMark)) {
      ADD_FAILURE() << "U+" << std::hex << uint32_t(c) << " folds to " << key.toStdString();
      ++failures;
    }
  }
}

// --- properties ---

TEST(TextProperties, CategoriesAndScripts) {
  struct Row {
    char32_t c;
    // General category and script are independent, so a row may be true in both groups: "〇" is a
    // number and Han, yet neither a letter nor a decimal digit.
    bool letter, mark, number, digit, punctuation, han, hiragana, katakana;
  };
  // clang-format off
  const std::vector<Row> rows = {
      //         L      M      N      Nd     P      Han    Hira   Kana
      {U'a',     true,  false, false, false, false, false, false, false},
      {U'5',     false, false, true,  true,  false, false, false, false},
      {U'٣',     false, false, true,  true,  false, false, false, false},
      {U'１',    false, false, true,  true,  false, false, false, false},
      {U'Ⅻ',     false, false, true,  false, false, false, false, false},
      {U'½',     false, false, true,  false, false, false, false, false},
      {0x0301,   false, true,  false, false, false, false, false, false},
      {0x093F,   false, true,  false, false, false, false, false, false},  // spacing mark
      {0x3099,   false, true,  false, false, false, false, false, false},  // inherited script
      {U'漢',    true,  false, false, false, false, true,  false, false},
      {U'𠮷',    true,  false, false, false, false, true,  false, false},
      {U'々',    true,  false, false, false, false, true,  false, false},
      {U'〇',    false, false, true,  false, false, true,  false, false},
      {U'か',    true,  false, false, false, false, false, true,  false},
      {U'ゝ',    true,  false, false, false, false, false, true,  false},
      {U'カ',    true,  false, false, false, false, false, false, true },
      {U'ｶ',     true,  false, false, false, false, false, false, true },
      {U'ー',    true,  false, false, false, false, false, false, false},  // Common script
      {U'゛',    false, false, false, false, false, false, false, false},
      {U'、',    false, false, false, false, true,  false, false, false},
      {U'「',    false, false, false, false, true,  false, false, false},
      {U'!',     false, false, false, false, true,  false, false, false},
      {U'-',     false, false, false, false, true,  false, false, false},
      {U'$',     false, false, false, false, false, false, false, false},
      {U'+',     false, false, false, false, false, false, false, false},
      {U' ',     false, false, false, false, false, false, false, false},
      {0x0000,   false, false, false, false, false, false, false, false},
      {0xD800,   false, false, false, false, false, false, false, false},
      {0x110000, false, false, false, false, false, false, false, false},
      {0xFFFFFFFF, false, false, false, false, false, false, false, false},
  };
  // clang-format on
  for (const Row& row : rows) {
    // The cast prints the code point as a hexadecimal number; streams do not accept a char32_t as
    // of C++20.
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << uint32_t(row.c));
    EXPECT_EQ(text::isLetter(row.c), row.letter);
    EXPECT_EQ(text::isMark(row.c), row.mark);
    EXPECT_EQ(text::isNumber(row.c), row.number);
    EXPECT_EQ(text::isDecimalDigit(row.c), row.digit);
    EXPECT_EQ(text::isPunctuation(row.c), row.punctuation);
    EXPECT_EQ(text::isHan(row.c), row.han);
    EXPECT_EQ(text::isHiragana(row.c), row.hiragana);
    EXPECT_EQ(text::isKatakana(row.c), row.katakana);
  }
}

// ICU documents `\s` as [\t\n\f\r\p{Z}]; its matcher also takes U+000B and U+0085. isWhitespace
// follows the matcher, row by row and over the whole BMP.
TEST(TextProperties, WhitespaceIsExactlyIcuRegexBackslashS) {
  struct Row {
    char32_t c;
    bool whitespace;
    // Differs from `whitespace` for U+000B and U+0085 alone. If ICU brought its matcher in line
    // with its documentation, these two rows would show it.
    bool inDocumentedSet;
  };
  const std::vector<Row> rows = {
      {0x0009, true, true},   {0x000A, true, true},   {0x000B, true, false},
      {0x000C, true, true},   {0x000D, true, true},   {0x0020, true, true},
      {0x0085, true, false},  {0x00A0, true, true},   {0x1680, true, true},
      {0x2000, true, true},   {0x2007, true, true},   {0x200A, true, true},
      {0x2028, true, true},   {0x2029, true, true},   {0x202F, true, true},
      {0x205F, true, true},   {0x3000, true, true},   {0x200B, false, false},
      {0x2060, false, false}, {0xFEFF, false, false}, {0x180E, false, false},
      {0x001C, false, false}, {U'a', false, false},   {0x0000, false, false},
  };
  const Regex backslashS(u"\\s"_s);
  const Regex documented(u"[\\t\\n\\f\\r\\p{Z}]"_s);
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << uint32_t(row.c));
    EXPECT_EQ(backslashS.matchesWhole(fromScalar(row.c)), row.whitespace);
    EXPECT_EQ(text::isWhitespace(row.c), row.whitespace);
    EXPECT_EQ(documented.matchesWhole(fromScalar(row.c)), row.inDocumentedSet);
  }
  // Builds the string from a QChar and not through fromScalar, because the range includes the
  // surrogates, which are tested here as lone units.
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    ASSERT_EQ(text::isWhitespace(c), backslashS.matchesWhole(QString(QChar(char16_t(c)))))
        << "U+" << std::hex << uint32_t(c);
  }
  // No string can hold a value past U+10FFFF, so the regex cannot serve as the reference here.
  EXPECT_FALSE(text::isWhitespace(0x110000));
}

// --- iterating ---

TEST(TextScalars, IterateScalarsWithOffsetsAndLoneSurrogates) {
  struct Row {
    const char* name;
    QString text;
    std::vector<char32_t> scalars;
    // Parallel to `scalars`: the UTF-16 offset at which each one starts.
    std::vector<qsizetype> offsets;
  };
  // In "mixed", "𠮷" is stored as 0xD842 0xDFB7 and decodes as 0x10000 + (0x42 << 10) + 0x3B7 =
  // 0x20BB7. It fills units 1 and 2, so "é" starts at 3. In "low first" the stray low unit must
  // not take the high unit after it, which belongs to the next pair.
  const std::vector<Row> rows = {
      {"empty", QString(), {}, {}},
      {"mixed", u"a𠮷é"_s, {U'a', 0x20BB7, 0xE9}, {0, 1, 3}},
      {"lone high in the middle", u"a"_s + QChar(0xD800) + u"b"_s, {U'a', 0xD800, U'b'}, {0, 1, 2}},
      {"high at the end", u"a"_s + QChar(0xD83D), {U'a', 0xD83D}, {0, 1}},
      {"low first", QString(QChar(0xDC00)) + u"𠮷"_s, {0xDC00, 0x20BB7}, {0, 1}},
  };
  // Holds through iterator_concept; iterator_category says input iterator because operator*
  // returns a value and not a reference.
  static_assert(std::forward_iterator<text::ScalarIterator>);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<char32_t> seen;
    std::vector<qsizetype> offsets;
    // The iterators point into the string held by the range, so the range needs a name that
    // outlives the loop.
    const text::ScalarRange range = text::scalars(row.text);
    for (auto it = range.begin(); it != range.end(); ++it) {
      seen.push_back(*it);
      offsets.push_back(it.utf16Offset());
    }
    EXPECT_EQ(seen, row.scalars);
    EXPECT_EQ(offsets, row.offsets);
    EXPECT_EQ(qsizetype(seen.size()), text::scalarCount(row.text));
  }
}

TEST(TextScalars, RangeOverATemporaryStaysValid) {
  std::u32string seen;
  // The loop keeps the ScalarRange alive, but before C++23 the temporary QString is gone once the
  // range is built. The copy inside the range is what keeps the buffer valid.
  for (char32_t c : text::scalars(u"x"_s.repeated(3) + u"𠮷"_s)) seen.push_back(c);
  EXPECT_EQ(seen, U"xxx𠮷");
}

TEST(TextScalars, ContainsWhereStopsAtTheFirstHit) {
  int calls = 0;
  const auto countingHan = [&calls](char32_t c) {
    ++calls;
    return text::isHan(c);
  };
  EXPECT_TRUE(text::containsWhere(u"a𠮷b漢"_s, countingHan));
  // "a" is the first call and "𠮷" the second, its surrogate pair being passed as one scalar; "漢"
  // is never reached.
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(text::containsWhere(u"かなカナ"_s, text::isHan));
  EXPECT_FALSE(text::containsWhere(QString(), text::isHan));
  EXPECT_TRUE(text::containsWhere(u"ｶﾞ"_s, text::isKatakana));
}

}  // namespace
}  // namespace orvane
