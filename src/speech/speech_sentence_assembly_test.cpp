/*
 * Feeds hand-written recognition results to a sentence assembly that reads a manual clock, and
 * checks the emissions it returns. Results go in through a fixture helper that fills in the source
 * language and, unless a test passes one, an invalid finalisation time. The tests follow the
 * confidence mean, the alternatives, the token that guards a delayed flush, and the segment
 * identity. State carries over between calls within a test, so the order of the ingest calls is
 * part of each case.
 */
#include "speech/speech_sentence_assembly.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using platform::MediaTime;
using platform::MediaTimeRange;

// Takes the end time rather than a duration, so span(1, 1.5) is half a second long.
MediaTimeRange span(double start, double end) {
  return MediaTimeRange::fromSeconds(start, end - start);
}

class SpeechSentenceAssemblyTest : public testing::Test {
 protected:
  // With the default invalid finalisation time no pending volatile can be rescued; a test about
  // rescue has to pass a numeric one.
  std::vector<SpeechSentenceAssembly::Emission> ingest(const QString& text, bool isFinal,
                                                       const MediaTimeRange& range,
                                                       double confidence,
                                                       const QStringList& alternatives = {},
                                                       MediaTime finalized = MediaTime::invalid()) {
    return assembly.ingest(text, isFinal, range, finalized, confidence, alternatives, english);
  }

  // Must stay declared before the assembly, which keeps a reference to it: members are built in
  // this order and destroyed in reverse.
  ManualScheduler clock;
  SpeechSentenceAssembly assembly{clock};
  const LanguageOption english{"en-US", "English", QLocale("en_US")};
};

// "The first" has no terminator and is held with its 0.8; "sentence." completes it, so the mean is
// (0.8 + 0.6) / 2 = 0.7.
TEST_F(SpeechSentenceAssemblyTest, AFinalSentenceCarriesTheMeanOfItsFinalResults) {
  ingest("The first", true, span(0, 1), 0.8);
  const auto emissions = ingest("sentence.", true, span(1, 2), 0.6);
  ASSERT_EQ(emissions.size(), 1u);
  EXPECT_EQ(emissions[0].text, "The first sentence.");
  EXPECT_DOUBLE_EQ(emissions[0].confidence, 0.7);
  EXPECT_TRUE(emissions[0].metadata.isFinal);
  // The next sentence starts a new mean.
  const auto next = ingest("Next.", true, span(3, 4), 0.9);
  EXPECT_DOUBLE_EQ(next[0].confidence, 0.9);
}

// The alternative "yellow" is passed in but must not come out, because the result is still
// volatile.
TEST_F(SpeechSentenceAssemblyTest, VolatileEmissionsCarryTheirOwnConfidenceAndNoAlternatives) {
  const auto emissions = ingest("hello", false, span(0, 1), 0.3, {"yellow"});
  ASSERT_EQ(emissions.size(), 1u);
  EXPECT_DOUBLE_EQ(emissions[0].confidence, 0.3);
  EXPECT_FALSE(emissions[0].metadata.isFinal);
  EXPECT_TRUE(emissions[0].metadata.alternatives.isEmpty());
}

TEST_F(SpeechSentenceAssemblyTest, AlternativesOnlyWithAFinalThatIsTheWholeResult) {
  const auto whole = ingest("Yes.", true, span(0, 1), 0.9, {"Yeah.", "Yes!"});
  EXPECT_EQ(whole[0].metadata.alternatives, (QStringList{"Yeah.", "Yes!"}));
  ingest("I think", true, span(1, 2), 0.9);
  const auto cut = ingest("so.", true, span(2, 3), 0.9, {"sew."});
  EXPECT_EQ(cut[0].text, "I think so.");
  EXPECT_TRUE(cut[0].metadata.alternatives.isEmpty());
}

TEST_F(SpeechSentenceAssemblyTest, ASecondFinalOfOneResultCarriesTheResultsOwnConfidence) {
  ingest("x", true, span(0, 0.9), 0.4);  // held; its confidence is in the total
  // Its end at 2 lies before the finalisation time of 2.5, and the next result starts at 2, which
  // is what makes the rescue happen. Its 0.2 stays out of the mean because it never arrived as a
  // final result.
  ingest("abc.", false, span(1, 2), 0.2);
  // The pending "abc." is rescued and released with "x" first, then this result is released.
  const auto emissions = ingest("Done.", true, span(2, 3), 0.6, {}, MediaTime::fromSeconds(2.5));
  ASSERT_EQ(emissions.size(), 2u);
  EXPECT_EQ(emissions[0].text, "x abc.");
  EXPECT_TRUE(emissions[0].metadata.isFinal);
  EXPECT_DOUBLE_EQ(emissions[0].confidence, 0.5);  // (0.4 + 0.6) / 2
  EXPECT_TRUE(emissions[1].metadata.isFinal);
  EXPECT_DOUBLE_EQ(emissions[1].confidence, 0.6);
}

// The volatile result changes the token, so the first flush is refused although "Held" is still
// held. Asking again gives the new token and the longer delay, 3 seconds instead of 1.2, since
// volatile text is now pending. The unforced flush then releases "Held" without "more".
TEST_F(SpeechSentenceAssemblyTest, AFlushScheduledBeforeANewerResultDoesNothing) {
  ingest("Held", true, span(0, 1), 0.8);
  const auto pending = assembly.pendingFlush();
  ASSERT_TRUE(pending);
  EXPECT_EQ(pending->delay, SpeechSentenceAssembly::kFlushDelay);
  ingest("more", false, span(1, 2), 0.5);
  EXPECT_FALSE(assembly.flushHeld(pending->token, false, english));
  const auto later = assembly.pendingFlush();
  ASSERT_TRUE(later);
  EXPECT_EQ(later->delay, SpeechSentenceAssembly::kFlushDelayWithPendingVolatile);
  const auto flushed = assembly.flushHeld(later->token, false, english);
  ASSERT_TRUE(flushed);
  EXPECT_EQ(flushed->text, "Held");
  EXPECT_TRUE(flushed->metadata.isFinal);
  EXPECT_DOUBLE_EQ(flushed->confidence, 0.8);
  EXPECT_FALSE(assembly.pendingFlush());
}

// Nothing is held, so there is no flush to schedule, yet the forced one still finds the volatile
// text. The token 0 is irrelevant when `force` is set.
TEST_F(SpeechSentenceAssemblyTest, AForcedFlushEmitsAPendingVolatileAsFinal) {
  ingest("almost", false, span(4, 5), 0.35);
  EXPECT_FALSE(assembly.pendingFlush());
  const auto flushed = assembly.flushHeld(0, true, english);
  ASSERT_TRUE(flushed);
  EXPECT_EQ(flushed->text, "almost");
  EXPECT_EQ(flushed->metadata.audioRange, span(4, 5));
  EXPECT_TRUE(flushed->metadata.isFinal);
  EXPECT_DOUBLE_EQ(flushed->confidence, 0.35);  // only volatile results: the latest one's
}

// A flush that finds nothing is not a change, so flushes already scheduled stay valid; the next
// result raises the token by exactly one.
TEST_F(SpeechSentenceAssemblyTest, AForcedFlushOfNothingKeepsTheToken) {
  const auto before = assembly.token();
  EXPECT_FALSE(assembly.flushHeld(0, true, english));
  EXPECT_EQ(assembly.token(), before);
  ingest("x", false, span(0, 1), 0.5);
  EXPECT_EQ(assembly.token(), before + 1);
}

// The end moves from 1.5 to 2 and the text changes, but the start stays at 1, and so does the
// identifier. The revision counts the emissions of the segment: the third one has 3.
TEST_F(SpeechSentenceAssemblyTest, EmissionsOfOneSegmentShareTheIdentifier) {
  const auto a = ingest("hel", false, span(1, 1.5), 0.5);
  const auto b = ingest("hello", false, span(1, 2), 0.5);
  const auto c = ingest("Hello.", true, span(1, 2), 0.9);
  EXPECT_EQ(a[0].metadata.segmentId, "apple:en-US:1000");
  EXPECT_EQ(b[0].metadata.segmentId, "apple:en-US:1000");
  EXPECT_EQ(c[0].metadata.segmentId, "apple:en-US:1000");
  EXPECT_EQ(c[0].metadata.revision, 3);
  // The clock is not advanced in this test, so both times are still those it started with.
  EXPECT_EQ(c[0].metadata.emittedAt, clock.wallNow());
  EXPECT_DOUBLE_EQ(c[0].metadata.emittedAtUptime,
                   toSeconds(ManualScheduler::kStartTime.time_since_epoch()));
}

}  // namespace
}  // namespace orvane
