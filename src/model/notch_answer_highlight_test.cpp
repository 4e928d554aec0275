/*
 * Checks how an answer text is cut into plain and emphasised runs. A table of cases feeds one
 * parameterised test that compares the whole list of segments, so order, boundaries and flags are
 * checked together. Two separate tests cover regex metacharacters in the emphasis phrase and the
 * reuse of compiled patterns.
 */
#include "model/notch_answer_highlight.h"

#include <gtest/gtest.h>

#include <ostream>

namespace orvane {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in orvane itself and not
// in the unnamed namespace below. An emphasised run prints with a leading asterisk, as in *"3年".
void PrintTo(const NotchAnswerHighlight::Segment& s, std::ostream* os) {
  *os << (s.emphasized ? "*" : "") << '"' << s.text.toStdString() << '"';
}

namespace {

using Segment = NotchAnswerHighlight::Segment;
using Segments = QList<Segment>;

Segment em(const char* text) { return {QString::fromUtf8(text), true}; }
Segment plain(const char* text) { return {QString::fromUtf8(text), false}; }

struct HighlightCase {
  const char* name;
  const char* text;
  std::optional<QString> emphasis;
  Segments expected;
};

class HighlightTest : public ::testing::TestWithParam<HighlightCase> {};

TEST_P(HighlightTest, CutsIntoRuns) {
  const HighlightCase& c = GetParam();
  const Segments segments = NotchAnswerHighlight::segments(QString::fromUtf8(c.text), c.emphasis);
  EXPECT_EQ(segments, c.expected);
  // EXPECT_EQ does not end the test, so empty runs are still reported after a mismatch.
  for (const Segment& s : segments) EXPECT_FALSE(s.text.isEmpty());
}

// In LongestKeyPhraseAndBold the long phrase wins because it stands before "結論" in the pattern,
// and "20%" gets no run of its own because the bold match starts earlier, at the asterisks. The
// lambda turns the case names into test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, HighlightTest,
    ::testing::Values(
        HighlightCase{"Empty", "", std::nullopt, {}},
        HighlightCase{
            "NoMatch", "よろしくお願いします。", std::nullopt, {plain("よろしくお願いします。")}},
        HighlightCase{
            "LongestKeyPhraseAndBold",
            "結論から申し上げますと、**売上を20%**伸ばしました。",
            std::nullopt,
            {em("結論から申し上げますと"), plain("、"), em("売上を20%"), plain("伸ばしました。")}},
        HighlightCase{
            "NumbersWithUnits", "3年間で5社", std::nullopt, {em("3年間"), plain("で"), em("5社")}},
        HighlightCase{"GroupedNumber", "1,200人", std::nullopt, {em("1,200人")}},
        HighlightCase{"DigitAfterLetter", "A2", std::nullopt, {plain("A"), em("2")}},
        HighlightCase{"OtherKeyPhrases",
                      "理由は二つ。具体的には、その結果です",
                      std::nullopt,
                      {em("理由は"), plain("二つ。"), em("具体的には"), plain("、"), em("その結果"),
                       plain("です")}},
        HighlightCase{"EmphasisIsLiteral",
                      "A+B (株)とAAB (株)",
                      QStringLiteral("A+B (株)"),
                      {em("A+B (株)"), plain("とAAB (株)")}},
        HighlightCase{"EmphasisWinsOverKeyPhrase",
                      "結論として",
                      QStringLiteral("結論として"),
                      {em("結論として")}},
        HighlightCase{"EmphasisWinsOverNumber",
                      "2024年入社の佐藤",
                      QStringLiteral("2024年入社"),
                      {em("2024年入社"), plain("の佐藤")}},
        HighlightCase{"EmptyEmphasisIgnored", "結論です", QString(), {em("結論"), plain("です")}},
        HighlightCase{"UnclosedBold", "**未完", std::nullopt, {plain("**未完")}},
        HighlightCase{"BoldAcrossLineBreak", "**前\n後**", std::nullopt, {plain("**前\n後**")}},
        HighlightCase{"FullWidthDigitsAndPercent",
                      "満足度９５％",
                      std::nullopt,
                      {plain("満足度"), em("９５％")}}),
    [](const auto& test) { return test.param.name; });

TEST(HighlightTest, EveryMetacharacterInTheEmphasisIsLiteral) {
  // The \E would end a \Q...\E quotation early, so this text passes only when the characters are
  // quoted one by one.
  const QString nasty = QStringLiteral(R"(\^$.|?*+()[]{}/-#&~ \E\Q)");
  const QString text = QStringLiteral("x") + nasty + QStringLiteral("y");
  EXPECT_EQ(NotchAnswerHighlight::segments(text, nasty),
            (Segments{{"x", false}, {nasty, true}, {"y", false}}));
  // Unbalanced brackets alone must not break the pattern either.
  EXPECT_EQ(NotchAnswerHighlight::segments(QStringLiteral("a(b"), QStringLiteral("(")),
            (Segments{{"a", false}, {"(", true}, {"b", false}}));
}

TEST(HighlightTest, RepeatedPhrasesGiveTheSameResult) {
  // The compiled pattern is reused per phrase; results must not depend on the cache.
  const QString text = QStringLiteral("ACME社で3年");
  const Segments first = NotchAnswerHighlight::segments(text, QStringLiteral("ACME"));
  for (int i = 0; i < 100; ++i) {
    NotchAnswerHighlight::segments(text, QStringLiteral("company %1").arg(i));
  }
  // The hundred other phrases have overflowed the 32-entry cache and dropped "ACME", so this call
  // compiles its pattern again.
  EXPECT_EQ(NotchAnswerHighlight::segments(text, QStringLiteral("ACME")), first);
  EXPECT_EQ(first, (Segments{{"ACME", true}, {"社で", false}, {"3年", true}}));
}

}  // namespace
}  // namespace orvane
