/*
 * Feeds the policy scripted results at chosen times and compares whole decisions, then looks into
 * State where the decision alone does not show the effect. Time is an argument of each call, so no
 * test waits. The fixture keeps one State and one line id for the length of a test, which makes
 * the order of calls within it matter; each test starts with a new fixture. The tables for short
 * partials and for returning translations need no State and call the policy directly.
 */
#include "translation/recognition_translation_policy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvane {
namespace {

using Policy = RecognitionTranslationPolicy;
using Decision = Policy::Decision;

constexpr TimePoint kT0 = ManualScheduler::kStartTime;

// Seconds from the fixed start, so expected hold times can be written as plain offsets.
TimePoint at(double seconds) { return kT0 + secondsToDuration(seconds); }

// Leaving out the times keeps the default audio range, which sets no watermark; such results can
// then be stale only through their segment.
RecognitionMetadata metadata(const QString& segment, std::int64_t revision, bool isFinal,
                             double start = NAN, double end = NAN) {
  RecognitionMetadata m;
  m.segmentId = segment;
  m.revision = revision;
  m.isFinal = isFinal;
  if (std::isfinite(start) && std::isfinite(end)) {
    // The range takes a start and a duration, hence the subtraction: 1.0 to 1.9 is passed as 1.0
    // and 0.9.
    m.audioRange = platform::MediaTimeRange::fromSeconds(start, end - start);
  }
  return m;
}

class PolicyTest : public ::testing::Test {
 protected:
  // Every call reads and changes the fixture's State, so a repeated call with the same arguments
  // may give a different decision.
  Decision decide(const QString& text, std::optional<RecognitionMetadata> m, double seconds) {
    return policy.decide(text, line, m, at(seconds), state);
  }
  // Builds the identity that a request is expected to carry. The text has to be given already
  // trimmed, and the metadata needs a non-empty segment id, because the policy leaves the id out
  // when it is empty while this helper copies it as it is.
  TranslationRequestIdentity identity(const QString& text,
                                      const std::optional<RecognitionMetadata>& m) {
    TranslationRequestIdentity id{line, text, std::nullopt, 0, false};
    if (m) {
      id.segmentId = m->segmentId;
      id.revision = m->revision;
      id.isFinal = m->isFinal;
    }
    return id;
  }

  Policy policy;
  Policy::State state;
  QUuid line = QUuid::createUuid();
};

// A whole recognition road for two segments: partials, small partials, finals and late results.
TEST_F(PolicyTest, ScriptedSequenceGivesTheExactDecisions) {
  const QString a = QStringLiteral("apple:en-US:0");
  const QString b = QStringLiteral("apple:en-US:2500");
  struct Step {
    double at;
    QString text;
    std::optional<RecognitionMetadata> meta;
    Decision expected;
  };
  // The long texts have more than four words, so they skip the stability wait and meet only the
  // cadence.
  const QString longA1 = QStringLiteral("we are going to talk about the plan");
  const QString longA2 = QStringLiteral("we are going to talk about the plan today");
  const QString longA3 = QStringLiteral("we are going to talk about the plan today and");
  const QString finalA = QStringLiteral("We are going to talk about the plan today and tomorrow.");
  // Each step depends on what the earlier ones left in State. The request at 1.2 makes 1.5 the
  // next time for a long partial; the one at 1.5 moves that to 1.8, so 1.79 is still held. The
  // final stores 2.0 as the watermark, which is why the other segment is refused with audio ending
  // at 1.9 and accepted with audio ending at 3.0.
  const std::vector<Step> steps = {
      // A small partial is held for 0.7 s ...
      {0.0, QStringLiteral("so"), metadata(a, 1, false, 0, 0.3), Decision::hold(at(0.7))},
      // ... the same text later keeps its stable-since time ...
      {0.4, QStringLiteral("so"), metadata(a, 2, false, 0, 0.4), Decision::hold(at(0.7))},
      // ... a changed small text restarts the 0.7 s ...
      {0.5, QStringLiteral("so we"), metadata(a, 3, false, 0, 0.5), Decision::hold(at(1.2))},
      // ... and once unchanged for 0.7 s it is requested.
      {1.2, QStringLiteral("so we"), metadata(a, 4, false, 0, 0.6),
       Decision::requestNow(identity(QStringLiteral("so we"), metadata(a, 4, false, 0, 0.6)))},
      // A long partial within 0.3 s of that request waits for the cadence.
      {1.3, longA1, metadata(a, 5, false, 0, 1.0), Decision::hold(at(1.5))},
      {1.5, longA2, metadata(a, 6, false, 0, 1.2),
       Decision::requestNow(identity(longA2, metadata(a, 6, false, 0, 1.2)))},
      {1.79, longA3, metadata(a, 7, false, 0, 1.4), Decision::hold(at(1.8))},
      // The final is requested at once, whatever the cadence.
      {1.8, QStringLiteral("  ") + finalA + QStringLiteral("\n"), metadata(a, 8, true, 0, 2.0),
       Decision::requestNow(identity(finalA, metadata(a, 8, true, 0, 2.0)))},
      // Anything more for a finalised segment is stale, a repeated final too.
      {1.9, finalA, metadata(a, 9, true, 0, 2.0), Decision::ignoreStale()},
      // A new segment whose audio ends before the watermark is stale ...
      {2.0, QStringLiteral("late echo of something"), metadata(b, 1, false, 1.0, 1.9),
       Decision::ignoreStale()},
      // ... one that ends after it is not.
      {2.1, QStringLiteral("next we look at the budget"), metadata(b, 1, false, 2.5, 3.0),
       Decision::requestNow(identity(QStringLiteral("next we look at the budget"),
                                     metadata(b, 1, false, 2.5, 3.0)))},
      // Whitespace alone changes nothing.
      {2.2, QStringLiteral(" \n\t"), metadata(b, 2, false, 2.5, 3.1), Decision::unchanged()},
      // Punctuation alone: unchanged.
      {2.3, QStringLiteral("…?!"), metadata(b, 3, false, 2.5, 3.2), Decision::unchanged()},
  };
  for (const Step& step : steps) {
    // Names the step in a failure message. When one step fails, later failures may only be its
    // consequence, so read the first one first.
    SCOPED_TRACE(step.text.toStdString() + " at " + std::to_string(step.at));
    EXPECT_EQ(decide(step.text, step.meta, step.at), step.expected);
  }
}

TEST_F(PolicyTest, WhitespaceOnlyLeavesTheStateUntouched) {
  // Puts a short partial into State first, so that the comparison below would notice if whitespace
  // cleared it or restarted its wait.
  decide(QStringLiteral("hello"), metadata(QStringLiteral("s"), 1, false), 0);
  const Policy::State before = state;
  EXPECT_EQ(decide(QStringLiteral("   \n"), metadata(QStringLiteral("s"), 2, false), 0.1),
            Decision::unchanged());
  EXPECT_EQ(state, before);
}

TEST_F(PolicyTest, PunctuationOnlyClearsThePendingSmallPartial) {
  const auto m = metadata(QStringLiteral("s"), 1, false);
  // One short word is held, which creates the pending entry that the punctuation then has to
  // remove.
  EXPECT_EQ(decide(QStringLiteral("hello"), m, 0), Decision::hold(at(0.7)));
  EXPECT_TRUE(state.pendingSmallPartialBySegmentId.contains(QStringLiteral("s")));
  EXPECT_EQ(decide(QStringLiteral("..."), m, 0.1), Decision::unchanged());
  EXPECT_FALSE(state.pendingSmallPartialBySegmentId.contains(QStringLiteral("s")));
  // A final of punctuation only still finalises its segment.
  EXPECT_EQ(decide(QStringLiteral("。"), metadata(QStringLiteral("s"), 2, true), 0.2),
            Decision::unchanged());
  // The final had no audio range, so it is the recorded segment, not the watermark, that makes the
  // later revision stale.
  EXPECT_TRUE(policy.isStale(metadata(QStringLiteral("s"), 3, false), state));
}

TEST_F(PolicyTest, ResultsWithoutMetadataShareTheLegacyKey) {
  EXPECT_EQ(
      decide(QStringLiteral("one two three four five"), std::nullopt, 0),
      Decision::requestNow(identity(QStringLiteral("one two three four five"), std::nullopt)));
  // The legacy key appears only in State; the identity expected above has no segment id.
  EXPECT_TRUE(state.lastRequestedAtBySegmentId.contains(QStringLiteral("apple:legacy")));
  // The text has changed but falls under the same key, so it waits for the request at 0 plus 0.3
  // s.
  EXPECT_EQ(decide(QStringLiteral("one two three four five six"), std::nullopt, 0.1),
            Decision::hold(at(0.3)));
  // A result without metadata is not stale, whatever State holds.
  EXPECT_FALSE(policy.isStale(std::nullopt, state));
}

TEST_F(PolicyTest, FivePartialWordsAreNotSmall) {
  const auto m = metadata(QStringLiteral("s"), 1, false);
  // Only five letters, far below the 13-character limit, but the word count is tested first and
  // five words are enough for an immediate request.
  const QString text = QStringLiteral("a b c d e");
  EXPECT_EQ(decide(text, m, 0), Decision::requestNow(identity(text, m)));
}

TEST(PolicySmallPartial, Table) {
  struct Case {
    const char16_t* text;
    bool small;
  };
  // Many rows stand in pairs on the two sides of a limit: 12 and 13 non-space characters with
  // ASCII letters, three and four characters in a single word without them. "Straße" falls under
  // the first limit because its other letters are ASCII, even though ß is not.
  const Case cases[] = {
      {u"hello", true},              // one Latin word
      {u"ab cd ef ghijkl", true},    // four words, 12 non-space, ASCII
      {u"ab cd ef ghijklm", false},  // 13 non-space
      {u"a b c d e", false},         // five words
      {u"は", true},                 // one kana
      {u"東京都", true},             // three characters
      {u"東京都庁", false},          // four ideographs
      {u"안녕", true},               // two Hangul syllables
      {u"안녕하세", false},          // four Hangul syllables
      {u"東京 大阪", false},         // two words, no ASCII letter
      {u"123", true},                // fewer than four characters
      {u"1234", false},              // digits are no short script
      {u"Straße", true},             // ASCII letters, 6 non-space
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Policy::isSmallPartial(QString::fromUtf16(c.text)), c.small)
        << QString::fromUtf16(c.text).toStdString();
  }
}

// Segment ids carry the start in milliseconds without padding, so as text "…:999" sorts after
// "…:1000": the oldest keys must go, not the ones that sort first.
TEST_F(PolicyTest, PruningDropsTheOldestSegmentsNotTheFirstInTextOrder) {
  const QStringList segments = {
      QStringLiteral("apple:en-US:900"),  QStringLiteral("apple:en-US:950"),
      QStringLiteral("apple:en-US:999"),  QStringLiteral("apple:en-US:1000"),
      QStringLiteral("apple:en-US:2000"), QStringLiteral("apple:en-US:3000"),
      QStringLiteral("apple:en-US:4000"), QStringLiteral("apple:en-US:5000"),
      QStringLiteral("apple:en-US:9000")};
  double t = 0;
  for (const QString& id : segments) {
    // Five words are requested at once, and only a request writes the map checked below; a short
    // partial would land in the pending map instead.
    decide(QStringLiteral("one two three four five"), metadata(id, 1, false), t);
    t += 1;
  }
  // Nine segments go in and eight may stay, so exactly one is dropped: "…:900", the first added.
  // Dropping by text order would have removed "…:1000" instead.
  EXPECT_EQ(state.lastRequestedAtBySegmentId.size(), 8);
  EXPECT_FALSE(state.lastRequestedAtBySegmentId.contains(QStringLiteral("apple:en-US:900")));
  EXPECT_TRUE(state.lastRequestedAtBySegmentId.contains(QStringLiteral("apple:en-US:999")));
  EXPECT_TRUE(state.lastRequestedAtBySegmentId.contains(QStringLiteral("apple:en-US:9000")));
}

TEST_F(PolicyTest, FinalisedRevisionsArePrunedToEight) {
  for (int i = 0; i < 10; ++i) {
    const QString id = QStringLiteral("apple:en-US:fallback-") + QString::number(i);
    // Each final ends one second after the one before, so none is stale against the watermark.
    // Three short words would be held as a partial, but a final is recorded at once.
    decide(QStringLiteral("final words here"), metadata(id, 1, true, i, i + 0.5), i);
  }
  EXPECT_EQ(state.finalizedRevisionBySegmentId.size(), 8);
  // Ten finals leave the entries 2 to 9, so 1 is the newest one to go.
  EXPECT_FALSE(
      state.finalizedRevisionBySegmentId.contains(QStringLiteral("apple:en-US:fallback-1")));
  EXPECT_TRUE(
      state.finalizedRevisionBySegmentId.contains(QStringLiteral("apple:en-US:fallback-9")));
  // Pruning does not touch the watermark: it holds the end of the last final, 9 + 0.5.
  EXPECT_EQ(state.finalizedAudioEndWatermark, 9.5);
}

TEST_F(PolicyTest, NonFiniteAudioNeverMovesTheWatermarkNorMakesStale) {
  // Finalises segment "a" without a usable audio range, so the segment is recorded but no
  // watermark appears.
  decide(QStringLiteral("final words here"), metadata(QStringLiteral("a"), 1, true), 0);
  EXPECT_FALSE(state.finalizedAudioEndWatermark.has_value());
  // This final has a finite range and sets the watermark to 5.
  decide(QStringLiteral("final words here"), metadata(QStringLiteral("b"), 1, true, 0, 5), 1);
  auto infinite = metadata(QStringLiteral("c"), 1, false);
  // A range that never ends has no finite end to compare with 5, so it is not stale although it
  // starts at 1.
  infinite.audioRange = {platform::MediaTime::fromSeconds(1),
                         platform::MediaTime::positiveInfinity()};
  EXPECT_FALSE(policy.isStale(infinite, state));
  // Segment "c" was never finalised, so the watermark alone decides, and an end exactly on it
  // already counts as stale.
  EXPECT_TRUE(policy.isStale(metadata(QStringLiteral("c"), 1, false, 1, 5), state));
}

TEST(PolicyShouldApply, Table) {
  const Policy policy;
  const QUuid line = QUuid::createUuid();
  // Only the difference between the two ids matters, so random ones will do.
  const QUuid other = QUuid::createUuid();
  const QString seg = QStringLiteral("s1");
  struct Case {
    const char* name;
    TranslationRequestIdentity request;
    TranslationLineIdentity line;
    bool apply;
  };
  // Apart from the rows about text, each refusal changes a single field, so it shows which check
  // failed. The row without a request segment is accepted although the line has a segment, a
  // higher revision and is final: a line may be ahead of its request as long as its text still
  // begins with the requested text. "Goodbye world" is ahead too, but no longer begins that way.
  const Case cases[] = {
      {"collapsed whitespace prefix",
       {line, "Hello world", seg, 3, false},
       {line, "Hello  world, how", seg, 3, false},
       true},
      {"lower revision",
       {line, "Hello world", seg, 3, false},
       {line, "Hello world", seg, 2, false},
       false},
      {"other line", {line, "Hello", seg, 1, false}, {other, "Hello", seg, 1, false}, false},
      {"other segment",
       {line, "Hello", seg, 1, false},
       {line, "Hello", QStringLiteral("s2"), 1, false},
       false},
      {"line lost its segment",
       {line, "Hello", seg, 1, false},
       {line, "Hello", std::nullopt, 1, false},
       false},
      {"request without segment",
       {line, "Hello", std::nullopt, 0, false},
       {line, "Hello there", QStringLiteral("s9"), 4, true},
       true},
      {"text moved on",
       {line, "Hello world", seg, 1, false},
       {line, "Goodbye world", seg, 2, false},
       false},
      {"empty request, empty line", {line, "  ", seg, 1, false}, {line, "", seg, 1, false}, true},
      {"empty request, line with text",
       {line, "", seg, 1, false},
       {line, "x", seg, 1, false},
       false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(policy.shouldApply(c.request, c.line), c.apply) << c.name;
  }
}

}  // namespace
}  // namespace orvane
