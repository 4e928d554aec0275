/*
 * Checks how Regex compiles, searches, replaces and shares patterns, with offsets counted in
 * UTF-16 units. Many tests go through compiled(), which reports a bad pattern as a test failure
 * and hands back a usable Regex, and then flatten the matches into lists of starts or texts to
 * compare in one step. Table tests put the row into the trace so that a failure names its input.
 * The non-ASCII inputs matter: they expose offsets that count characters, and steps that land
 * inside a surrogate pair.
 */
#include "foundation/regex.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <thread>
#include <vector>

#include "foundation/text.h"

namespace orvane {
namespace {

using namespace Qt::StringLiterals;

std::u16string u16(const QString& s) { return s.toStdU16String(); }

// The expectation is non-fatal, so a Regex must be returned even when compiling fails. The
// fallback is an empty negative look-ahead, which fails at every position, so the caller goes on
// with a pattern that finds nothing.
Regex compiled(const QString& pattern, Regex::Flags flags = {}) {
  auto regex = Regex::compile(pattern, flags);
  EXPECT_TRUE(regex.has_value()) << (regex ? "" : regex.error().toStdString());
  return regex ? *regex : Regex(u"(?!)"_s);
}

QList<qsizetype> startsOf(const QList<RegexMatch>& matches) {
  QList<qsizetype> starts;
  for (const RegexMatch& m : matches) starts.append(m.start());
  return starts;
}

QStringList textsOf(const QList<RegexMatch>& matches) {
  QStringList texts;
  for (const RegexMatch& m : matches) texts.append(m.captured());
  return texts;
}

TEST(RegexCompile, InvalidPatternsGiveAnErrorNotACrash) {
  for (const QString& pattern : {u"("_s, u"ab(cd"_s, u"[a-"_s, u"*a"_s, u"a{2,1}"_s,
                                 u"\\p{NoSuchScript}"_s, u"(?<name"_s, u"\\"_s}) {
    SCOPED_TRACE(pattern.toStdString());
    const auto regex = Regex::compile(pattern);
    // Fatal on purpose: error() may be read only when the result holds no value.
    ASSERT_FALSE(regex.has_value());
    EXPECT_TRUE(regex.error().contains(pattern)) << regex.error().toStdString();
    EXPECT_TRUE(regex.error().contains(u"U_REGEX_"_s)) << regex.error().toStdString();
  }
}

TEST(RegexCompile, ValidPatternKeepsPatternAndFlags) {
  const Regex regex = compiled(u"a+"_s, Regex::Flag::caseInsensitive | Regex::Flag::multiline);
  EXPECT_TRUE(regex.isValid());
  EXPECT_EQ(regex.pattern(), u"a+"_s);
  EXPECT_TRUE(regex.flags().testFlag(Regex::Flag::multiline));
  EXPECT_FALSE(regex.flags().testFlag(Regex::Flag::dotAll));
  // A null QString counts as empty input, and the empty pattern covers it whole.
  EXPECT_TRUE(Regex(u""_s).matchesWhole(QString()));
}

TEST(RegexFind, OffsetsAndCaptureGroups) {
  // The ideograph takes units 0 and 1 and the space unit 2, so the match runs from 3 to 9: "12" at
  // 3, "-" at 5, "34" at 6 to 8 and "x" at 8. Groups 2 and 3 are optional so that the second match
  // can leave them out.
  const Regex regex(u"(\\d+)-(\\d+)?([a-z])?"_s);
  const QString input = u"𠮷 12-34x, 5-"_s;
  const auto first = regex.find(input);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->start(), 3);  // after a surrogate pair and a space
  EXPECT_EQ(first->end(), 9);
  EXPECT_EQ(first->groupCount(), 3);
  EXPECT_EQ(u16(first->captured()), u"12-34x");
  EXPECT_EQ(u16(first->captured(1)), u"12");
  EXPECT_EQ(u16(first->captured(2)), u"34");
  EXPECT_EQ(first->capturedStart(2), 6);
  EXPECT_EQ(first->capturedEnd(2), 8);
  EXPECT_EQ(u16(first->captured(3)), u"x");

  // Searching on from unit 9 skips the comma and space and finds "5-", where nothing follows the
  // dash for groups 2 and 3 to take.
  const auto second = regex.find(input, first->end());
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(u16(second->captured()), u"5-");
  // Groups that took no part: empty text and -1; so do groups that do not exist.
  for (int group : {2, 3, 4, -1, 1000}) {
    SCOPED_TRACE(group);
    EXPECT_EQ(u16(second->captured(group)), u"");
    EXPECT_EQ(second->capturedStart(group), -1);
    EXPECT_EQ(second->capturedEnd(group), -1);
  }
}

TEST(RegexFind, EmptyGroupIsNotAnUnmatchedGroup) {
  // Group 1 takes part with zero characters, so it has position 0, while group 2 sits in the
  // branch not taken and reports -1. The text is empty in both cases; the offsets tell them apart.
  const auto match = Regex(u"(x?)b|(c)"_s).find(u"b"_s);
  ASSERT_TRUE(match.has_value());
  EXPECT_EQ(match->capturedStart(1), 0);
  EXPECT_EQ(match->capturedEnd(1), 0);
  EXPECT_EQ(match->capturedStart(2), -1);
}

TEST(RegexFind, OutOfRangeStart) {
  const Regex digits(u"\\d"_s);
  const QString input = u"1a2"_s;
  // A negative start is raised to 0. From 1 the search passes over "a" to the digit at 2, and 3 is
  // the length, where no digit is left.
  EXPECT_EQ(digits.find(input, -5)->start(), 0);
  EXPECT_EQ(digits.find(input, 1)->start(), 2);
  EXPECT_FALSE(digits.find(input, 3).has_value());
  EXPECT_FALSE(digits.find(input, 4).has_value());
  EXPECT_FALSE(digits.find(input, std::numeric_limits<qsizetype>::max()).has_value());
  // The end itself is a valid start for an empty match; past it is not.
  const Regex end(u"$"_s);
  EXPECT_EQ(end.find(input, 3)->start(), 3);
  EXPECT_FALSE(end.find(input, 4).has_value());
  // Anchors and look-behind still see the text before the start.
  EXPECT_FALSE(Regex(u"^a"_s).find(input, 1).has_value());
  // The search begins at "a", yet the look-behind still reads the "1" at offset 0.
  EXPECT_EQ(Regex(u"(?<=1)a"_s).find(input, 1)->start(), 1);
}

TEST(RegexFindAll, ZeroLengthMatchesAdvanceByScalar) {
  struct Row {
    QString pattern;
    QString input;
    QList<qsizetype> starts;
    QStringList texts;
  };
  // In the first row the emoji fills units 1 and 2, so after the empty match at 1 the search moves
  // to 3; a start of 2 would split the pair. In "baab" the match "aa" ends at 3, and an empty
  // match is still reported there, before the last b, and again at the end, 4.
  const std::vector<Row> rows = {
      {u"x*"_s, u"a😀b"_s, {0, 1, 3, 4}, {u""_s, u""_s, u""_s, u""_s}},
      {u""_s, QString(), {0}, {u""_s}},
      {u"a*"_s, u"baab"_s, {0, 1, 3, 4}, {u""_s, u"aa"_s, u""_s, u""_s}},
      {u"\\b"_s, u"ab cd"_s, {0, 2, 3, 5}, {u""_s, u""_s, u""_s, u""_s}},
      {u"\\d+"_s, u"a12b345"_s, {1, 4}, {u"12"_s, u"345"_s}},
      {u"\\d+"_s, u"none"_s, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pattern.toStdString() + " on " + row.input.toStdString());
    const QList<RegexMatch> matches = compiled(row.pattern).findAll(row.input);
    EXPECT_EQ(startsOf(matches), row.starts);
    EXPECT_EQ(textsOf(matches), row.texts);
  }
}

TEST(RegexMatching, WholeVersusContains) {
  const Regex digits(u"\\d+"_s);
  EXPECT_TRUE(digits.matchesWhole(u"123"_s));
  EXPECT_TRUE(digits.matchesWhole(u"١٢٣"_s));  // \d is Unicode Nd
  EXPECT_FALSE(digits.matchesWhole(u"a123"_s));
  EXPECT_TRUE(digits.contains(u"a123"_s));
  EXPECT_FALSE(digits.contains(u"abc"_s));
  EXPECT_FALSE(digits.contains(QString()));
}

TEST(RegexFlags, CaseInsensitiveMultilineAndDotAll) {
  struct Row {
    const char* name;
    QString pattern;
    Regex::Flags flags;
    QString input;
    QStringList found;
  };
  // Without multiline, ^\w+$ finds nothing in two lines because \w cannot cross the newline. The
  // "both" row also needs $ to match before \r\n.
  const std::vector<Row> rows = {
      {"case sensitive", u"abc|é"_s, {}, u"ABC abc É"_s, {u"abc"_s}},
      {"case insensitive",
       u"abc|é"_s,
       Regex::Flag::caseInsensitive,
       u"ABC abc É"_s,
       {u"ABC"_s, u"abc"_s, u"É"_s}},
      {"Greek sigma forms", u"σ"_s, Regex::Flag::caseInsensitive, u"Σς"_s, {u"Σ"_s, u"ς"_s}},
      {"single line anchors", u"^\\w+$"_s, {}, u"one\ntwo"_s, {}},
      {"multiline anchors",
       u"^\\w+$"_s,
       Regex::Flag::multiline,
       u"one\ntwo"_s,
       {u"one"_s, u"two"_s}},
      {"both",
       u"^TWO$"_s,
       Regex::Flag::multiline | Regex::Flag::caseInsensitive,
       u"one\ntwo\r\nthree"_s,
       {u"two"_s}},
      {"dot stops at newline", u"a.b"_s, {}, u"a\nb axb"_s, {u"axb"_s}},
      {"dot all", u"a.b"_s, Regex::Flag::dotAll, u"a\nb axb"_s, {u"a\nb"_s, u"axb"_s}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(textsOf(compiled(row.pattern, row.flags).findAll(row.input)), row.found);
  }
}

TEST(RegexReplace, GroupReferences) {
  struct Row {
    QString pattern;
    QString input;
    QString replacement;
    QString expected;
  };
  // The pattern x* matches "ab" emptily at 0, 1 and 2, hence three dashes. Two ideographic spaces
  // form one \s+ run and become one space. A lone "$" is a malformed reference and is treated like
  // a missing group: the input comes back unchanged.
  const std::vector<Row> rows = {
      {u"(\\w+)@(\\w+)"_s, u"mail ann@example now"_s, u"$2 at $1"_s, u"mail example at ann now"_s},
      {u"(?<year>\\d{4})-(?<month>\\d\\d)"_s, u"2024-05"_s, u"${month}/${year}"_s, u"05/2024"_s},
      {u"\\s+"_s, u"a\u00A0b\u3000\u3000c\td"_s, u" "_s, u"a b c d"_s},
      {u"x*"_s, u"ab"_s, u"-"_s, u"-a-b-"_s},
      {u"(a)"_s, u"a"_s, u"\\$1 costs \\\\"_s, u"$1 costs \\"_s},
      {u"z"_s, u"abc"_s, u"$1"_s, u"abc"_s},    // no match: the missing group never matters
      {u"(b)"_s, u"abc"_s, u"$9"_s, u"abc"_s},  // a group that doesn't exist: unchanged
      {u"(b)"_s, u"abc"_s, u"$"_s, u"abc"_s},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pattern.toStdString() + " -> " + row.replacement.toStdString());
    EXPECT_EQ(u16(compiled(row.pattern).replaceAll(row.input, row.replacement)), u16(row.expected));
  }
}

// `\p{Han}` is Script=Han, and text::isHan agrees on every row.
TEST(RegexScripts, HanMatchesByScriptAndAgreesWithIsHan) {
  struct Row {
    QString text;
    bool han;
  };
  const std::vector<Row> rows = {
      {u"漢字"_s, true},  {u"𠮷"_s, true},  {u"々"_s, true},  {u"〇"_s, true},  {u"かな"_s, false},
      {u"カナ"_s, false}, {u"ー"_s, false}, {u"。"_s, false}, {u"Ａ"_s, false},
  };
  const Regex han(u"\\p{Han}+"_s);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text.toStdString());
    EXPECT_EQ(han.matchesWhole(row.text), row.han);
    // Each scalar must give the row's answer by itself, so a row may not mix Han with other
    // scripts.
    for (char32_t c : text::scalars(row.text)) EXPECT_EQ(text::isHan(c), row.han);
  }
  // The kana between the ideographs end each run, so three separate matches remain.
  EXPECT_EQ(textsOf(han.findAll(u"東京タワーは日本の々"_s)),
            (QStringList{u"東京"_s, u"日本"_s, u"々"_s}));
}

// The pattern is compiled once and shared; every call has its own matcher.
TEST(RegexThreads, OneConstRegexServesManyThreads) {
  const Regex words(u"(\\p{L}+)(\\d)"_s);
  const QString input = u"ab1 かな2 漢字3 "_s.repeated(50);
  std::vector<int> counts(4, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < counts.size(); ++t) {
    // The index is captured by value because the loop goes on changing it. Each thread adds to its
    // own element, and the vector is not resized while they run, so the counters need no lock.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        for (const RegexMatch& m : words.findAll(input)) counts[t] += m.captured(2).toInt();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // One repeat of the input adds 1 + 2 + 3 = 6, so 50 repeats over 20 rounds give 6000 per thread.
  for (int count : counts) EXPECT_EQ(count, 20 * 50 * (1 + 2 + 3));
}

}  // namespace
}  // namespace orvane
