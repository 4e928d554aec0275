/*
 * Checks sentence splitting with a table of cases, and the letter-or-digit test with a short list
 * of strings. Each SplitCase carries the three arguments of splitSentences() and the full expected
 * list, so one test body serves the whole table. The cases cover ASCII and full-width terminators,
 * runs of marks, dropped pieces and extra cuts, for both open and final texts. The second test
 * calls hasLetterOrDigit() directly, since splitSentences() uses it to decide which pieces
 * survive.
 */
#include "model/sentence_split.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// One row of the table. `name` becomes part of the test name, so it has to be unique and made of
// ASCII letters and digits.
struct SplitCase {
  const char* name;
  QString text;
  QList<qsizetype> cuts;
  bool isFinal;
  QList<SplitSentence> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SplitCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitSentencesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitSentencesTest, SplitsAsExpected) {
  const SplitCase& c = GetParam();
  // The defaulted operator== compares the text and isComplete of each sentence, so a wrong flag on
  // the tail fails the case too.
  EXPECT_EQ(splitSentences(c.text, c.cuts, c.isFinal), c.expected);
}

// In "unsortedCuts" the cuts {4, 2} are sorted to 2, 4 and give "ab", "cd" and the open "ef". In
// "cutsOutsideTextIgnored" the text has 6 characters, so 0, 7, 10 and -1 all miss the accepted
// range 1 to 6. In "cutCountsGraphemeClusters" cut 1 falls after two UTF-16 units, because the e
// and its accent form one character.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitSentencesTest,
    ::testing::Values(
        SplitCase{"englishOpenTail",
                  "Hello world. How are you? Fine",
                  {},
                  false,
                  {{"Hello world.", true}, {"How are you?", true}, {"Fine", false}}},
        SplitCase{"englishFinalTail",
                  "Hello world. How are you? Fine",
                  {},
                  true,
                  {{"Hello world.", true}, {"How are you?", true}, {"Fine", true}}},
        SplitCase{"decimalPointDoesNotEnd",
                  "It costs 3.5 dollars. OK",
                  {},
                  false,
                  {{"It costs 3.5 dollars.", true}, {"OK", false}}},
        SplitCase{"japaneseWithoutSpaces",
                  "今日は晴れです。明日は雨でしょう！本当？",
                  {},
                  false,
                  {{"今日は晴れです。", true}, {"明日は雨でしょう！", true}, {"本当？", true}}},
        SplitCase{"closingBracketStaysWithItsSentence",
                  "彼は「行きます。」と言った。次",
                  {},
                  false,
                  {{"彼は「行きます。」", true}, {"と言った。", true}, {"次", false}}},
        SplitCase{"asciiQuoteAfterFullStop",
                  "He said \"Stop.\" Then left.",
                  {},
                  false,
                  {{"He said \"Stop.\"", true}, {"Then left.", true}}},
        SplitCase{"runOfTerminators",
                  "What?! Really...",
                  {},
                  false,
                  {{"What?!", true}, {"Really...", true}}},
        SplitCase{"chineseRunOfTerminators",
                  "真的吗？！好的。然后",
                  {},
                  false,
                  {{"真的吗？！", true}, {"好的。", true}, {"然后", false}}},
        SplitCase{"fullwidthFullStop", "第一．第二", {}, true, {{"第一．", true}, {"第二", true}}},
        SplitCase{
            "punctuationOnlyPiecesDropped", "「」。Hello. 。。。", {}, true, {{"Hello.", true}}},
        SplitCase{"nothingButPunctuation", "。！？ ...", {}, true, {}},
        SplitCase{"emptyText", "", {3}, true, {}},
        SplitCase{
            "extraCutInCharacters", "가나다라", {2}, false, {{"가나", true}, {"다라", false}}},
        SplitCase{"cutCountsGraphemeClusters",
                  QString::fromUtf16(u"e\u0301abc"),
                  {1},
                  true,
                  {{QString::fromUtf16(u"e\u0301"), true}, {"abc", true}}},
        SplitCase{"cutsOutsideTextIgnored", "abcdef", {0, 7, 10, -1}, false, {{"abcdef", false}}},
        SplitCase{"cutAtTheEndClosesTheTail", "abcdef", {6}, false, {{"abcdef", true}}},
        SplitCase{"cutEqualToSentenceEndCountsOnce",
                  "ab. cd",
                  {3, 3},
                  false,
                  {{"ab.", true}, {"cd", false}}},
        SplitCase{
            "unsortedCuts", "abcdef", {4, 2}, false, {{"ab", true}, {"cd", true}, {"ef", false}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(HasLetterOrDigitTest, ByUnicodeProperties) {
  // The emoji is a surrogate pair, so it also exercises the joining of two units into one scalar.
  // "…中" shows that the scan goes on past a character that is neither letter nor number.
  const std::pair<QString, bool> cases[] = {
      {"", false},
      {QString::fromUtf16(u"。！ ？\n"), false},
      {QString::fromUtf16(u"🙂 ★ +"), false},
      {"a", true},
      {QString::fromUtf16(u"…中"), true},
      {QString::fromUtf16(u"３"), true},  // full-width digit
      {QString::fromUtf16(u"Ⅻ"), true},   // letter number
      {QString::fromUtf16(u"½"), true},   // other number
      {QString::fromUtf16(u"ー"), true},  // prolonged sound mark, a modifier letter
      {QString::fromUtf16(u"「」"), false},
  };
  for (const auto& [text, expected] : cases) {
    // The loop shares one assertion, so the text is added to the message to tell which entry
    // failed.
    EXPECT_EQ(hasLetterOrDigit(text), expected) << text.toStdString();
  }
}

}  // namespace
}  // namespace orvane
