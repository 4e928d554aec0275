/*
 * Checks how recognition fragments are joined, held, rescued and released, on a merger without any
 * lock or clock. Sequences of results run in plain tests that compare the emitted outputs and the
 * state left behind, which is public. Joining and the release rule are pure functions and are
 * covered by tables of cases, as are the limits of the rescue. Small printers make a failing case
 * readable.
 */
#include "speech/speech_sentence_merger.h"

#include <gtest/gtest.h>

#include <ostream>

namespace orvane {

using platform::MediaTime;
using platform::MediaTimeRange;

// GoogleTest finds this through the namespace of its argument, so it has to stand in orvane
// itself, outside the unnamed namespace.
static void PrintTo(const SpeechSentenceMerger::Output& output, std::ostream* os) {
  *os << "{\"" << output.text.toStdString() << "\", " << (output.isFinal ? "final" : "volatile")
      << ", " << output.range.start.seconds() << "…" << output.range.end().seconds() << "}";
}

namespace {

using Output = SpeechSentenceMerger::Output;

// Takes start and end, while fromSeconds wants a duration; span(1, 3) therefore lasts 2 seconds.
MediaTimeRange span(double start, double end) {
  return MediaTimeRange::fromSeconds(start, end - start);
}
// Stands for a recogniser that reports no finalisation time, which turns the rescue off.
const MediaTime kNoFinalization = MediaTime::invalid();

// The first fragment is shown but not final. The second brings the terminator, so both leave as
// one sentence over the united range 0 to 2, and the merger is empty again. No space appears,
// because the characters that meet are not ASCII.
TEST(SpeechSentenceMergerTest, FinalFragmentsAreHeldUntilTheSentenceEnds) {
  SpeechSentenceMerger merger;
  EXPECT_EQ(merger.ingest("こんにちは", true, span(0, 1), kNoFinalization),
            (std::vector<Output>{{"こんにちは", false, span(0, 1)}}));
  EXPECT_EQ(merger.heldText, "こんにちは");
  EXPECT_EQ(merger.ingest("世界。", true, span(1, 2), kNoFinalization),
            (std::vector<Output>{{"こんにちは世界。", true, span(0, 2)}}));
  EXPECT_TRUE(merger.heldText.isEmpty());
  EXPECT_FALSE(merger.heldRange);
}

// The fields are UTF-8 bytes and must go through fromUtf8 before they are compared.
struct JoinCase {
  const char* a;
  const char* b;
  const char* joined;
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.a << " + " << c.b; }

class SpeechSentenceMergerJoinTest : public testing::TestWithParam<JoinCase> {};

TEST_P(SpeechSentenceMergerJoinTest, SpacesOnlyBetweenAsciiWords) {
  EXPECT_EQ(SpeechSentenceMerger::joined(QString::fromUtf8(GetParam().a),
                                         QString::fromUtf8(GetParam().b)),
            QString::fromUtf8(GetParam().joined));
}

// The two spellings of "café" take different paths to the same answer: the single é lies above the
// ASCII range, and e with a combining accent is one character of two UTF-16 units. Neither counts
// as an ASCII letter, so no space is added.
INSTANTIATE_TEST_SUITE_P(
    Fragments, SpeechSentenceMergerJoinTest,
    testing::Values(JoinCase{"Hello", "world.", "Hello world."}, JoinCase{"数字", "abc", "数字abc"},
                    JoinCase{"said:", "\"yes\"", "said:\"yes\""},
                    JoinCase{"Hi,", "there", "Hi, there"}, JoinCase{"one", "2", "one 2"},
                    JoinCase{"end.", "Next", "end. Next"}, JoinCase{"café", "au", "caféau"},
                    JoinCase{"cafe\u0301", "au", "cafe\u0301au"}, JoinCase{"", "x", "x"},
                    JoinCase{"x", "", "x"}, JoinCase{"hello", "、はい", "hello、はい"}));

struct ReleaseCase {
  QString text;
  bool released;
};

// Cuts at 12 UTF-16 units, which keeps the cases with 160 characters from flooding the test
// output.
void PrintTo(const ReleaseCase& c, std::ostream* os) {
  *os << c.text.left(12).toStdString() << (c.text.size() > 12 ? "…" : "");
}

class SpeechSentenceMergerReleaseTest : public testing::TestWithParam<ReleaseCase> {};

TEST_P(SpeechSentenceMergerReleaseTest, TerminatorOrLength) {
  EXPECT_EQ(SpeechSentenceMerger::shouldRelease(GetParam().text), GetParam().released)
      << GetParam().text.toStdString();
}

// "」" alone is not released, since there is no character before it to look at. The runs of 159 and
// 160 letters sit on both sides of the length limit.
INSTANTIATE_TEST_SUITE_P(
    Texts, SpeechSentenceMergerReleaseTest,
    testing::Values(ReleaseCase{"はい。", true}, ReleaseCase{"はい。」", true},
                    ReleaseCase{"はい。」』", false}, ReleaseCase{"Really?\"", true},
                    ReleaseCase{"Stop!", true}, ReleaseCase{"ok", false}, ReleaseCase{"", false},
                    ReleaseCase{"」", false}, ReleaseCase{QString(160, u'a'), true},
                    ReleaseCase{QString(159, u'a'), false},
                    // 160 characters made of 320 UTF-16 units: counted as characters.
                    ReleaseCase{QString::fromUtf8("😀").repeated(159), false},
                    ReleaseCase{QString::fromUtf8("😀").repeated(160), true}));

// Uses a fresh merger for each length; with a single one the held 159 letters would count towards
// the second result.
TEST(SpeechSentenceMergerTest, ALongFinalIsReleasedAt160Characters) {
  SpeechSentenceMerger merger;
  const auto held = merger.ingest(QString(159, u'a'), true, span(0, 1), kNoFinalization);
  EXPECT_FALSE(held.back().isFinal);
  SpeechSentenceMerger other;
  const auto released = other.ingest(QString(160, u'a'), true, span(0, 1), kNoFinalization);
  EXPECT_TRUE(released.back().isFinal);
}

// "world" replaces "wor" as the pending text instead of adding to it. The output covers 0 to 2,
// while the held range stays at 0 to 1.
TEST(SpeechSentenceMergerTest, VolatileResultsNeverChangeTheHeldText) {
  SpeechSentenceMerger merger;
  merger.ingest("Hello", true, span(0, 1), kNoFinalization);
  merger.ingest("wor", false, span(1, 1.5), kNoFinalization);
  const auto outputs = merger.ingest("world", false, span(1, 2), kNoFinalization);
  EXPECT_EQ(outputs, (std::vector<Output>{{"Hello world", false, span(0, 2)}}));
  EXPECT_EQ(merger.heldText, "Hello");
  EXPECT_EQ(merger.heldRange, span(0, 1));
  ASSERT_TRUE(merger.pendingVolatile);
  EXPECT_EQ(merger.pendingVolatile->text, "world");
}

// One call gives two outputs, and the rescued sentence must come first because it was spoken
// earlier. "next" then stands alone, since the release emptied the held text.
TEST(SpeechSentenceMergerTest, AVolatileResultMovedPastIsRescuedAndReleasedFirst) {
  SpeechSentenceMerger merger;
  merger.ingest("abc.", false, span(1, 2), kNoFinalization);
  const auto outputs = merger.ingest("next", false, span(2, 3), MediaTime::fromSeconds(2.5));
  EXPECT_EQ(outputs,
            (std::vector<Output>{{"abc.", true, span(1, 2)}, {"next", false, span(2, 3)}}));
  EXPECT_TRUE(merger.heldText.isEmpty());
}

// "abc" has no terminator, so the rescue emits nothing by itself; it moves into the held text and
// shows up in front of "def" in the single output.
TEST(SpeechSentenceMergerTest, ARescuedFragmentWithoutTerminatorIsHeld) {
  SpeechSentenceMerger merger;
  merger.ingest("abc", false, span(1, 2), kNoFinalization);
  const auto outputs = merger.ingest("def", false, span(2, 3), MediaTime::fromSeconds(2.5));
  EXPECT_EQ(outputs, (std::vector<Output>{{"abc def", false, span(1, 3)}}));
  EXPECT_EQ(merger.heldText, "abc");
}

// The pending result covers 1 to 2 in each case; only the start of the new result and the
// finalisation time vary.
struct RescueCase {
  const char* name;
  double newStart;
  MediaTime finalizedThrough;
  bool rescued;
};

void PrintTo(const RescueCase& c, std::ostream* os) { *os << c.name; }

class SpeechSentenceMergerRescueTest : public testing::TestWithParam<RescueCase> {};

TEST_P(SpeechSentenceMergerRescueTest, OnlyWhenTheRecogniserMovedPastIt) {
  const RescueCase& c = GetParam();
  SpeechSentenceMerger merger;
  merger.ingest("abc", false, span(1, 2), kNoFinalization);
  // The new result is volatile too, so held text can only come from a rescue, and checking it is
  // enough.
  merger.ingest("x", false, span(c.newStart, c.newStart + 1), c.finalizedThrough);
  EXPECT_EQ(merger.heldText, c.rescued ? "abc" : "") << c.name;
}

// The tolerance is a millionth of a second. A start half a millionth before 2 still counts as
// following the pending result, but one a hundred-thousandth before it does not. "same start" is a
// revision of the pending text, and a start that is not a number fails the comparisons.
INSTANTIATE_TEST_SUITE_P(
    Results, SpeechSentenceMergerRescueTest,
    testing::Values(
        RescueCase{"after, finalised", 2.0, MediaTime::fromSeconds(2.5), true},
        RescueCase{"within tolerance", 2.0 - 0.0000005, MediaTime::fromSeconds(2), true},
        RescueCase{"too early", 2.0 - 0.00001, MediaTime::fromSeconds(2.5), false},
        RescueCase{"same start", 1.0, MediaTime::fromSeconds(2.5), false},
        RescueCase{"not finalised far enough", 2.0, MediaTime::fromSeconds(1.9), false},
        RescueCase{"no finalisation time", 2.0, MediaTime::invalid(), false},
        RescueCase{"start not a number", std::nan(""), MediaTime::fromSeconds(9), false}));

// Ranges that cannot be united leave the later one as both the shown and the held range, although
// the texts are still joined.
TEST(SpeechSentenceMergerTest, RangesOfDifferentEpochsAreNotUnited) {
  SpeechSentenceMerger merger;
  merger.ingest("one", true, span(0, 1), kNoFinalization);
  const MediaTimeRange later{MediaTime::make(5, 1, 1), MediaTime::make(1, 1)};
  const auto outputs = merger.ingest("two", true, later, kNoFinalization);
  EXPECT_EQ(outputs.back().range, later);
  EXPECT_EQ(merger.heldRange, later);
}

// Finalisation has reached the end of "hel", but the final result starts at the same time, so it
// replaces "hel" rather than following it. Otherwise the output would read "hel Hello."
TEST(SpeechSentenceMergerTest, AFinalResultDropsThePendingVolatile) {
  SpeechSentenceMerger merger;
  merger.ingest("hel", false, span(0, 1), kNoFinalization);
  const auto outputs = merger.ingest("Hello.", true, span(0, 1), MediaTime::fromSeconds(1));
  EXPECT_EQ(outputs, (std::vector<Output>{{"Hello.", true, span(0, 1)}}));
  EXPECT_FALSE(merger.pendingVolatile);
}

}  // namespace
}  // namespace orvane
