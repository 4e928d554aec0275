/*
 * Checks how AppleSentenceMerger builds sentences from recogniser fragments: final fragments are
 * held and joined until the text ends a sentence or grows long, while volatile ones are shown
 * behind the held text without changing it. Tests feed ingest() fragment by fragment and compare
 * the returned outputs as well as the state it leaves in heldText, heldRange and pendingVolatile.
 * What a call returns depends on the calls before it, so each sequence gets a merger of its own.
 * The joining, release and rescue rules are covered by tables of cases.
 */
#include "speech/apple_sentence_merger.h"

#include <gtest/gtest.h>

#include <ostream>

namespace orvane {

using platform::MediaTime;
using platform::MediaTimeRange;

// Has to stay outside the unnamed namespace: GoogleTest finds it by argument-dependent lookup in
// the namespace of the printed type, and that lookup does not look into an unnamed one.
static void PrintTo(const AppleSentenceMerger::Output& output, std::ostream* os) {
  *os << "{\"" << output.text.toStdString() << "\", " << (output.isFinal ? "final" : "volatile")
      << ", " << output.range.start.seconds() << "…" << output.range.end().seconds() << "}";
}

namespace {

using Output = AppleSentenceMerger::Output;

// Takes an end where fromSeconds wants a duration.
MediaTimeRange span(double start, double end) {
  return MediaTimeRange::fromSeconds(start, end - start);
}
// With an invalid time a pending volatile result is never rescued, so tests that pass it see only
// holding and joining.
const MediaTime kNoFinalization = MediaTime::invalid();

TEST(AppleSentenceMergerTest, FinalFragmentsAreHeldUntilTheSentenceEnds) {
  AppleSentenceMerger merger;
  EXPECT_EQ(merger.ingest("こんにちは", true, span(0, 1), kNoFinalization),
            (std::vector<Output>{{"こんにちは", false, span(0, 1)}}));
  EXPECT_EQ(merger.heldText, "こんにちは");
  EXPECT_EQ(merger.ingest("世界。", true, span(1, 2), kNoFinalization),
            (std::vector<Output>{{"こんにちは世界。", true, span(0, 2)}}));
  EXPECT_TRUE(merger.heldText.isEmpty());
  EXPECT_FALSE(merger.heldRange);
}

struct JoinCase {
  const char* a;
  const char* b;
  const char* joined;
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.a << " + " << c.b; }

class AppleSentenceMergerJoinTest : public testing::TestWithParam<JoinCase> {};

TEST_P(AppleSentenceMergerJoinTest, SpacesOnlyBetweenAsciiWords) {
  EXPECT_EQ(
      AppleSentenceMerger::joined(QString::fromUtf8(GetParam().a), QString::fromUtf8(GetParam().b)),
      QString::fromUtf8(GetParam().joined));
}

// A space needs plain ASCII on both sides. "Hi," and "there" get one, while a quotation mark on
// the right, Japanese text on either side or an é on the left, composed or with a combining
// accent, gets none. An empty side adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Fragments, AppleSentenceMergerJoinTest,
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

void PrintTo(const ReleaseCase& c, std::ostream* os) {
  *os << c.text.left(12).toStdString() << (c.text.size() > 12 ? "…" : "");
}

class AppleSentenceMergerReleaseTest : public testing::TestWithParam<ReleaseCase> {};

TEST_P(AppleSentenceMergerReleaseTest, TerminatorOrLength) {
  EXPECT_EQ(AppleSentenceMerger::shouldRelease(GetParam().text), GetParam().released)
      << GetParam().text.toStdString();
}

// One closing mark behind the terminator is looked past, two are not: はい。」 is released, はい。」』 is
// held. Without a terminator the length decides, from 160 characters on.
INSTANTIATE_TEST_SUITE_P(
    Texts, AppleSentenceMergerReleaseTest,
    testing::Values(ReleaseCase{"はい。", true}, ReleaseCase{"はい。」", true},
                    ReleaseCase{"はい。」』", false}, ReleaseCase{"Really?\"", true},
                    ReleaseCase{"Stop!", true}, ReleaseCase{"ok", false}, ReleaseCase{"", false},
                    ReleaseCase{"」", false}, ReleaseCase{QString(160, u'a'), true},
                    ReleaseCase{QString(159, u'a'), false},
                    // 160 characters made of 320 UTF-16 units: counted as characters.
                    ReleaseCase{QString::fromUtf8("😀").repeated(159), false},
                    ReleaseCase{QString::fromUtf8("😀").repeated(160), true}));

TEST(AppleSentenceMergerTest, ALongFinalIsReleasedAt160Characters) {
  AppleSentenceMerger merger;
  const auto held = merger.ingest(QString(159, u'a'), true, span(0, 1), kNoFinalization);
  EXPECT_FALSE(held.back().isFinal);
  // A fresh merger, because the 159 characters held by the first would be joined to the next
  // fragment.
  AppleSentenceMerger other;
  const auto released = other.ingest(QString(160, u'a'), true, span(0, 1), kNoFinalization);
  EXPECT_TRUE(released.back().isFinal);
}

TEST(AppleSentenceMergerTest, VolatileResultsNeverChangeTheHeldText) {
  AppleSentenceMerger merger;
  merger.ingest("Hello", true, span(0, 1), kNoFinalization);
  merger.ingest("wor", false, span(1, 1.5), kNoFinalization);
  // The newer volatile text replaces "wor" and is joined to the held "Hello" for display only, so
  // the held text and its range stay as they were.
  const auto outputs = merger.ingest("world", false, span(1, 2), kNoFinalization);
  EXPECT_EQ(outputs, (std::vector<Output>{{"Hello world", false, span(0, 2)}}));
  EXPECT_EQ(merger.heldText, "Hello");
  EXPECT_EQ(merger.heldRange, span(0, 1));
  ASSERT_TRUE(merger.pendingVolatile);
  EXPECT_EQ(merger.pendingVolatile->text, "world");
}

TEST(AppleSentenceMergerTest, AVolatileResultMovedPastIsRescuedAndReleasedFirst) {
  AppleSentenceMerger merger;
  merger.ingest("abc.", false, span(1, 2), kNoFinalization);
  // The pending "abc." ends at 2; the new result starts there and finalisation has reached 2.5, so
  // no revision of it will come. It is treated as final and, having a full stop, goes out as a
  // sentence before "next".
  const auto outputs = merger.ingest("next", false, span(2, 3), MediaTime::fromSeconds(2.5));
  EXPECT_EQ(outputs,
            (std::vector<Output>{{"abc.", true, span(1, 2)}, {"next", false, span(2, 3)}}));
  EXPECT_TRUE(merger.heldText.isEmpty());
}

TEST(AppleSentenceMergerTest, ARescuedFragmentWithoutTerminatorIsHeld) {
  AppleSentenceMerger merger;
  merger.ingest("abc", false, span(1, 2), kNoFinalization);
  // Rescued in the same way, but "abc" ends no sentence. It becomes held text, and the only output
  // is its join with the new volatile one.
  const auto outputs = merger.ingest("def", false, span(2, 3), MediaTime::fromSeconds(2.5));
  EXPECT_EQ(outputs, (std::vector<Output>{{"abc def", false, span(1, 3)}}));
  EXPECT_EQ(merger.heldText, "abc");
}

struct RescueCase {
  const char* name;
  double newStart;
  MediaTime finalizedThrough;
  bool rescued;
};

void PrintTo(const RescueCase& c, std::ostream* os) { *os << c.name; }

class AppleSentenceMergerRescueTest : public testing::TestWithParam<RescueCase> {};

TEST_P(AppleSentenceMergerRescueTest, OnlyWhenTheRecogniserMovedPastIt) {
  const RescueCase& c = GetParam();
  AppleSentenceMerger merger;
  merger.ingest("abc", false, span(1, 2), kNoFinalization);
  // A volatile result does not touch the held text itself, so "abc" can be there only if it was
  // rescued.
  merger.ingest("x", false, span(c.newStart, c.newStart + 1), c.finalizedThrough);
  EXPECT_EQ(merger.heldText, c.rescued ? "abc" : "") << c.name;
}

// The pending range ends at 2, and both the new start and the finalisation time must have reached
// that. A start 0.0000005 s short still passes, one 0.00001 s short does not; finalisation up to
// 1.9 is too little, and a start that is not a number fails the comparison.
INSTANTIATE_TEST_SUITE_P(
    Results, AppleSentenceMergerRescueTest,
    testing::Values(
        RescueCase{"after, finalised", 2.0, MediaTime::fromSeconds(2.5), true},
        RescueCase{"within tolerance", 2.0 - 0.0000005, MediaTime::fromSeconds(2), true},
        RescueCase{"too early", 2.0 - 0.00001, MediaTime::fromSeconds(2.5), false},
        RescueCase{"same start", 1.0, MediaTime::fromSeconds(2.5), false},
        RescueCase{"not finalised far enough", 2.0, MediaTime::fromSeconds(1.9), false},
        RescueCase{"no finalisation time", 2.0, MediaTime::invalid(), false},
        RescueCase{"start not a number", std::nan(""), MediaTime::fromSeconds(9), false}));

TEST(AppleSentenceMergerTest, RangesOfDifferentEpochsAreNotUnited) {
  AppleSentenceMerger merger;
  merger.ingest("one", true, span(0, 1), kNoFinalization);
  // Times of different epochs do not share a timeline, so no range could span both; the newer one
  // replaces the held range.
  const MediaTimeRange later{MediaTime::make(5, 1, 1), MediaTime::make(1, 1)};
  const auto outputs = merger.ingest("two", true, later, kNoFinalization);
  EXPECT_EQ(outputs.back().range, later);
  EXPECT_EQ(merger.heldRange, later);
}

TEST(AppleSentenceMergerTest, AFinalResultDropsThePendingVolatile) {
  AppleSentenceMerger merger;
  merger.ingest("hel", false, span(0, 1), kNoFinalization);
  // Covers the same stretch as "hel" instead of starting after it, so the pending text is
  // superseded, not rescued, and does not show up in front of "Hello."
  const auto outputs = merger.ingest("Hello.", true, span(0, 1), MediaTime::fromSeconds(1));
  EXPECT_EQ(outputs, (std::vector<Output>{{"Hello.", true, span(0, 1)}}));
  EXPECT_FALSE(merger.pendingVolatile);
}

}  // namespace
}  // namespace orvane
