/*
 * Checks how TranscriptTextProcessor normalises, splits and rejoins transcript text and how it
 * shortens it for display. Most checks are tables: a row holds a name, an input and the exact
 * expected result, one parameterised body compares the two, and a PrintTo overload names the row
 * when it fails. The plain tests cover what a table shows poorly, such as the round trip between
 * units and text, joined paragraphs and character counting. The tests share no state, so rows and
 * tests can be added in any order.
 */
#include "core/transcript_text_processor.h"

#include <gtest/gtest.h>

#include <limits>

#include "foundation/text.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

using namespace Qt::StringLiterals;

using P = TranscriptTextProcessor;

struct TextCase {
  // Only shown in failure output. No name generator is passed to the suites, so the test names
  // themselves end in the row's index and change when rows are reordered.
  const char* name;
  QString input;
  QString expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type. Without it a failing row would be printed as raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// --- normalizedForComparison ---

class NormalizedForComparison : public testing::TestWithParam<TextCase> {};

TEST_P(NormalizedForComparison, CollapsesAndTrims) {
  EXPECT_EQ(P::normalizedForComparison(GetParam().input), GetParam().expected);
}

// A run of mixed white space becomes one plain space, and runs at either end vanish, so input made
// only of white space gives the empty string.
INSTANTIATE_TEST_SUITE_P(
    Table, NormalizedForComparison,
    testing::Values(TextCase{"mixed_runs", u"  a \n\t b  "_s, u"a b"_s},
                    TextCase{"whitespace_only", u" \n\t\r "_s, u""_s},
                    TextCase{"empty", u""_s, u""_s},
                    // U+3000 and U+00A0 are White_Space, so `\s` in the original expression.
                    TextCase{"ideographic_space", u"今日は\u3000\u00A0晴れ"_s, u"今日は 晴れ"_s},
                    TextCase{"vertical_tab_and_next_line", u"a\u000B\u0085b"_s, u"a b"_s},
                    // U+200B is no white space and stays.
                    TextCase{"zero_width_space_kept", u"a\u200Bb"_s, u"a\u200Bb"_s}));

// --- paragraphParts ---

struct ParagraphCase {
  const char* name;
  QString input;
  QStringList expected;
};

void PrintTo(const ParagraphCase& c, std::ostream* os) { *os << c.name; }

class ParagraphParts : public testing::TestWithParam<ParagraphCase> {};

TEST_P(ParagraphParts, SplitsAtBlankLines) {
  EXPECT_EQ(P::paragraphParts(GetParam().input), GetParam().expected);
}

// A paragraph break needs two line breaks with nothing between them, where "\r\n" counts as one,
// so "a\r\n\r\nb" splits and "a\nb" does not. Parts come back trimmed and empty ones are dropped:
// "\n\na\n\n" gives just "a", and blank input gives an empty list, not a list with one empty
// string.
INSTANTIATE_TEST_SUITE_P(
    Table, ParagraphParts,
    testing::Values(ParagraphCase{"crlf_blank_line", u"a\r\n\r\nb"_s, {u"a"_s, u"b"_s}},
                    ParagraphCase{"lone_cr_pair", u"a\r\rb"_s, {u"a"_s, u"b"_s}},
                    // Spaces between the two breaks keep them apart: no paragraph break.
                    ParagraphCase{"space_between_breaks", u"a\n \nb"_s, {u"a\n \nb"_s}},
                    ParagraphCase{"single_break", u"a\nb"_s, {u"a\nb"_s}},
                    ParagraphCase{"spaces_around_breaks", u"a \t\n\n\n \tb"_s, {u"a"_s, u"b"_s}},
                    ParagraphCase{"record_separator_splits", u"a\u001Eb"_s, {u"a"_s, u"b"_s}},
                    ParagraphCase{"empty", u""_s, {}},
                    ParagraphCase{"whitespace", u" \n\n \t "_s, {}},
                    ParagraphCase{"leading_and_trailing_breaks", u"\n\na\n\n"_s, {u"a"_s}}));

// --- organizeParagraph ---

struct OrganizeCase {
  const char* name;
  QString input;
  // Compared exactly and with case: the Korean endings break lines under "ko-KR", but not under
  // "ko" or "ko-kr".
  QString languageId;
  QString expected;
};

void PrintTo(const OrganizeCase& c, std::ostream* os) { *os << c.name; }

class OrganizeParagraph : public testing::TestWithParam<OrganizeCase> {};

TEST_P(OrganizeParagraph, OneSentencePerLine) {
  EXPECT_EQ(P::organizeParagraph(GetParam().input, GetParam().languageId), GetParam().expected);
}

// A line break replaces the white space after a sentence mark, so a mark with no space behind it
// never splits: "v1.2 is out.Done" stays whole. Line breaks in the input are flattened to spaces
// first, so "  one.\n two \t three  " is read as "one. two three" and becomes "one.\ntwo three".
INSTANTIATE_TEST_SUITE_P(
    Table, OrganizeParagraph,
    testing::Values(
        OrganizeCase{"english", u"Hello. How are you? Fine"_s, u"en-US"_s,
                     u"Hello.\nHow are you?\nFine"_s},
        OrganizeCase{"punctuation_runs_stay_together", u"Wait... what?! ok"_s, u"en-US"_s,
                     u"Wait...\nwhat?!\nok"_s},
        OrganizeCase{"japanese_without_spaces", u"今日は晴れ。明日は雨。"_s, u"ja-JP"_s,
                     u"今日は晴れ。明日は雨。"_s},
        OrganizeCase{"japanese_with_space", u"今日は晴れ。 明日は雨。"_s, u"ja-JP"_s,
                     u"今日は晴れ。\n明日は雨。"_s},
        OrganizeCase{"fullwidth_marks", u"本当！ 何？ はい"_s, u"ja-JP"_s, u"本当！\n何？\nはい"_s},
        OrganizeCase{"korean_endings_ko_KR", u"감사합니다 다음 질문입니다"_s, u"ko-KR"_s,
                     u"감사합니다\n다음 질문입니다"_s},
        OrganizeCase{"korean_only_exact_identifier", u"감사합니다 다음 질문입니다"_s, u"ko"_s,
                     u"감사합니다 다음 질문입니다"_s},
        OrganizeCase{"korean_lowercase_identifier", u"감사합니다 다음"_s, u"ko-kr"_s,
                     u"감사합니다 다음"_s},
        OrganizeCase{"korean_yo_endings",
                     u"좋아요 그래요 알겠어요 보세요 그렇군요 맞네요 맞죠 알지요 끝"_s, u"ko-KR"_s,
                     u"좋아요\n그래요 알겠어요\n보세요\n그렇군요\n맞네요\n맞죠\n알지요\n끝"_s},
        OrganizeCase{"multiline_becomes_one_then_split", u"  one.\n two \t three  "_s, u"en-US"_s,
                     u"one.\ntwo three"_s},
        OrganizeCase{"punctuation_without_space_stays", u"v1.2 is out.Done"_s, u"en-US"_s,
                     u"v1.2 is out.Done"_s},
        OrganizeCase{"empty", u""_s, u"en-US"_s, u""_s}));

// "그래요" ends in 래요, which is none of the endings: it does not break, which the table above
// relies on. The check makes that assumption visible.
TEST(OrganizeParagraphKorean, OnlyListedYoEndingsBreak) {
  EXPECT_EQ(P::organizeParagraph(u"그래요 네"_s, u"ko-KR"_s), u"그래요 네"_s);
}

TEST(OrganizeTranscript, ParagraphsOrganisedAndJoined) {
  // The text is split into paragraphs before sentences are, and the paragraphs are joined with
  // exactly one blank line: the three breaks before C shrink to two.
  EXPECT_EQ(P::organizeTranscript(u"A. B\n\n\nC"_s, u"en-US"_s), u"A.\nB\n\nC"_s);
  EXPECT_EQ(P::organizeTranscript(u" \n\n "_s, u"en-US"_s), u""_s);
  // The single break after "one" is no paragraph break, so it turns into a space, while the
  // "\r\n\r\n" pair comes out as "\n\n".
  EXPECT_EQ(P::organizeTranscript(u"one\ntwo. three\r\n\r\nfour"_s, u"en-US"_s),
            u"one two.\nthree\n\nfour"_s);
}

// --- transcriptUnits / transcriptText ---

struct UnitsCase {
  const char* name;
  QString input;
  // Each inner pair is separatorBefore, then text, in the order of the fields of TranscriptUnit.
  QList<TranscriptUnit> expected;
};

void PrintTo(const UnitsCase& c, std::ostream* os) { *os << c.name; }

class TranscriptUnits : public testing::TestWithParam<UnitsCase> {};

TEST_P(TranscriptUnits, OneUnitPerNonBlankLine) {
  EXPECT_EQ(P::transcriptUnits(GetParam().input), GetParam().expected);
}

// The separator depends only on the line directly above. In "a\n\n \nb" that line holds a space,
// so b gets "\n" although an empty line stands further up; in "a\n\n\n\nb" it is empty, so b gets
// "\n\n". A line of spaces makes no unit of its own, and the first unit has an empty separator
// even after leading breaks.
INSTANTIATE_TEST_SUITE_P(
    Table, TranscriptUnits,
    testing::Values(
        UnitsCase{"leading_breaks_and_blank_line",
                  u"\n\na\nb\n\n c "_s,
                  {{u""_s, u"a"_s}, {u"\n"_s, u"b"_s}, {u"\n\n"_s, u"c"_s}}},
        UnitsCase{"empty", u""_s, {}},
        UnitsCase{"blank_line", u"a\n\nb"_s, {{u""_s, u"a"_s}, {u"\n\n"_s, u"b"_s}}},
        UnitsCase{"space_line_between", u"a\n \nb"_s, {{u""_s, u"a"_s}, {u"\n"_s, u"b"_s}}},
        UnitsCase{"empty_then_space_line", u"a\n\n \nb"_s, {{u""_s, u"a"_s}, {u"\n"_s, u"b"_s}}},
        UnitsCase{"many_breaks", u"a\n\n\n\nb"_s, {{u""_s, u"a"_s}, {u"\n\n"_s, u"b"_s}}},
        UnitsCase{
            "crlf", u"a\r\n\r\nb\rc"_s, {{u""_s, u"a"_s}, {u"\n\n"_s, u"b"_s}, {u"\n"_s, u"c"_s}}},
        UnitsCase{"whitespace_only", u" \n\t\n"_s, {}}));

TEST(TranscriptText, JoinsWithSeparators) {
  EXPECT_EQ(P::transcriptText({}), u""_s);
  // The first unit's separator is ignored; an empty later one counts as "\n".
  EXPECT_EQ(P::transcriptText({{u"\n\n"_s, u"a"_s}, {u""_s, u"b"_s}, {u"\n\n"_s, u"c"_s}}),
            u"a\nb\n\nc"_s);
}

TEST(TranscriptText, RoundTripsTidyText) {
  // The round trip holds only for text that is already tidy. Spaces around a line are trimmed
  // away, and "a\n\n\n\nb" would come back as "a\n\nb".
  for (const QString& text : {u"a\nb\n\nc"_s, u"一。\n二。\n\n三"_s, u"x"_s}) {
    EXPECT_EQ(P::transcriptText(P::transcriptUnits(text)), text);
  }
}

// --- displayTail ---

QString repeated(const QString& piece, int times) { return piece.repeated(times); }

// Text that fits comes back without a marker, and a maximum of zero or less means no limit.
TEST(DisplayTail, ShortOrNonPositiveMaximumUnchanged) {
  const QString ten = u"abcdefghij"_s;
  EXPECT_EQ(P::displayTail(ten, 10), ten);
  EXPECT_EQ(P::displayTail(ten, 0), ten);
  EXPECT_EQ(P::displayTail(ten, -5), ten);
  // Ten characters in more than ten UTF-16 units: counted as characters.
  const QString flags = repeated(u"🇯🇵"_s, 10);
  EXPECT_EQ(P::displayTail(flags, 10), flags);
}

TEST(DisplayTail, NoLineBreakCutsAtMaximum) {
  const QString text = repeated(u"a"_s, 1000) + repeated(u"b"_s, 4000);
  // The marker is not counted in the maximum: 5000 characters are cut at 1000, and the result is
  // 4004 long.
  EXPECT_EQ(P::displayTail(text, 4000), u"...\n"_s + repeated(u"b"_s, 4000));
}

// The third argument replaces only the dots. The line break after them is added separately, so it
// remains when the marker is empty.
TEST(DisplayTail, EmptyMarkerLeavesTheLineBreak) {
  const QString text = repeated(u"a"_s, 30) + repeated(u"b"_s, 20);
  EXPECT_EQ(P::displayTail(text, 20, u""_s), u"\n"_s + repeated(u"b"_s, 20));
}

TEST(DisplayTail, CutsInCharactersNotUnits) {
  // 60 flags (two scalars, four units each) and a maximum of 50: the tail is 50 whole flags.
  const QString text = repeated(u"🇯🇵"_s, 60);
  // Counting UTF-16 units would start the tail at unit 190 of 240, which is halfway through a
  // flag.
  const QString tail = P::displayTail(text, 50);
  EXPECT_EQ(tail, u"...\n"_s + repeated(u"🇯🇵"_s, 50));
}

struct TailCase {
  const char* name;
  QString text;
  // Counted in characters. The tail may be longer than this when it reaches back to a line start,
  // and shorter when it skips ahead to one.
  int maximum;
  QString expectedTail;  // after "...\n"
};

void PrintTo(const TailCase& c, std::ostream* os) { *os << c.name; }

class DisplayTailLines : public testing::TestWithParam<TailCase> {};

// The marker is added here, so each row has to be longer than its maximum; a text that fits would
// come back without it.
TEST_P(DisplayTailLines, StartsAtLineNearCut) {
  EXPECT_EQ(P::displayTail(GetParam().text, GetParam().maximum),
            u"...\n"_s + GetParam().expectedTail);
}

// Maximum 20: slack is 12 (max(20, 48) / 4), the forward rule needs 15 characters after a break.
INSTANTIATE_TEST_SUITE_P(
    Table, DisplayTailLines,
    testing::Values(
        // A break 12 characters before the cut: the tail holds 32 characters, allowed.
        TailCase{"break_within_slack_before",
                 repeated(u"x"_s, 10) + u"\n"_s + repeated(u"a"_s, 12) + repeated(u"b"_s, 20), 20,
                 repeated(u"a"_s, 12) + repeated(u"b"_s, 20)},
        // 13 characters: too far back; the next break after the cut leaves 15 behind it.
        TailCase{"break_too_far_back_uses_next",
                 repeated(u"x"_s, 10) + u"\n"_s + repeated(u"a"_s, 13) + repeated(u"b"_s, 4) +
                     u"\n"_s + repeated(u"c"_s, 15),
                 20, repeated(u"c"_s, 15)},
        // The next break leaves only 14: the tail starts at the cut.
        TailCase{"next_break_too_late_cuts",
                 repeated(u"x"_s, 40) + repeated(u"b"_s, 5) + u"\n"_s + repeated(u"c"_s, 14), 20,
                 repeated(u"b"_s, 5) + u"\n"_s + repeated(u"c"_s, 14)},
        // A break directly before the cut.
        TailCase{"break_right_before_cut", repeated(u"x"_s, 30) + u"\n"_s + repeated(u"a"_s, 20),
                 20, repeated(u"a"_s, 20)},
        // The break is the first character after the cut: 19 characters follow it.
        TailCase{"break_at_cut", repeated(u"x"_s, 30) + u"\n"_s + repeated(u"a"_s, 19), 20,
                 repeated(u"a"_s, 19)}));

// The slack is a quarter of the maximum, and the largest int plus its quarter no longer fits an
// int. Short text still has to come back unchanged.
TEST(DisplayTail, HugeMaximumDoesNotOverflow) {
  const QString text = u"short"_s;
  EXPECT_EQ(P::displayTail(text, std::numeric_limits<int>::max()), text);
}

}  // namespace
}  // namespace orvane
