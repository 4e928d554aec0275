/*
 * Exercises the hold policy with hand-made times, so no timer or real clock is involved. A
 * parameterised suite covers the choice between showing and holding, and the fixture tests feed a
 * sequence of versions into one State. They compare the returned Decision and often the whole
 * State, which also shows that no hold is left behind. Times are milliseconds after a fixed start,
 * and the default hold is 280 ms.
 */
#include "model/caption_display_update_policy.h"

#include <gtest/gtest.h>

#include <ostream>

namespace orvane {

// GoogleTest finds this by argument-dependent lookup when an expectation fails, so it must stay in
// the namespace of Decision and outside the anonymous one below.
void PrintTo(const CaptionDisplayUpdatePolicy::Decision& d, std::ostream* os) {
  using Kind = CaptionDisplayUpdatePolicy::Decision::Kind;
  switch (d.kind) {
    case Kind::published:
      *os << "published(" << d.text.toStdString() << ")";
      break;
    case Kind::held:
      *os << "held(" << d.until.time_since_epoch().count() << "ns)";
      break;
    case Kind::unchanged:
      *os << "unchanged";
      break;
  }
}

namespace {

using Policy = CaptionDisplayUpdatePolicy;
using Decision = Policy::Decision;
using std::chrono::milliseconds;

// Lies away from the clock's epoch, so the default `until` of a published or unchanged decision
// cannot pass for a test's start time.
const TimePoint t0{std::chrono::hours(1)};
TimePoint at(int ms) { return t0 + milliseconds(ms); }

class CaptionPolicyTest : public ::testing::Test {
 protected:
  Decision update(const char* text, int ms, bool live = true) {
    const Decision d = policy.update(QString::fromUtf8(text), live, at(ms), state);
    // Checked after each update made through this helper: a pending text without an end time would
    // never be released by decision.
    checkInvariant();
    return d;
  }
  void checkInvariant() {
    EXPECT_EQ(state.pendingRewriteText.has_value(), state.rewriteHoldUntil.has_value());
  }

  Policy policy;  // 0.28 s
  // The starting text for the tests that do not replace the state; "Hello word" is a rewrite of
  // it, since the texts differ at the tenth character.
  Policy::State state{QStringLiteral("Hello world")};
};

struct ImmediateCase {
  const char* name;
  const char* visible;
  const char* incoming;
  bool live;
  bool expected;
};

class PublishesImmediatelyTest : public ::testing::TestWithParam<ImmediateCase> {};

TEST_P(PublishesImmediatelyTest, OnlyRewritesAreHeld) {
  const ImmediateCase& c = GetParam();
  const Policy::State state{QString::fromUtf8(c.visible)};
  EXPECT_EQ(Policy::publishesImmediately(QString::fromUtf8(c.incoming), c.live, state), c.expected);
}

// The two accent cases show that the comparison goes by whole characters. From "caf" to "café" a
// character is added, so it shows at once; from "cafe" to "café!" the code units still begin with
// "cafe", but the fourth character has changed, so it is held.
INSTANTIATE_TEST_SUITE_P(
    Cases, PublishesImmediatelyTest,
    ::testing::Values(ImmediateCase{"Extension", "Hello", "Hello wor", true, true},
                      ImmediateCase{"Same", "Hello", "Hello", true, true},
                      ImmediateCase{"VisibleEmpty", "", "Hi", true, true},
                      ImmediateCase{"IncomingEmpty", "Hello", "", true, true},
                      ImmediateCase{"NotLive", "Hello world", "Hello word", false, true},
                      ImmediateCase{"Rewrite", "Hello world", "Hello word", true, false},
                      ImmediateCase{"Shortening", "Hello world", "Hello", true, false},
                      // "e" followed by a combining accent is another character than "e".
                      ImmediateCase{"SplitsACharacter", "caf", "cafe\u0301", true, true},
                      ImmediateCase{"ChangesLastCharacter", "cafe", "cafe\u0301!", true, false}),
    [](const auto& test) { return test.param.name; });

TEST_F(CaptionPolicyTest, ExtensionIsPublishedAtOnce) {
  state = Policy::State{QStringLiteral("Hello")};
  EXPECT_EQ(update("Hello wor", 0), Decision::published("Hello wor"));
  EXPECT_EQ(state.visibleText, "Hello wor");
}

TEST_F(CaptionPolicyTest, BurstOfRewritesShowsTheNewestWhenTheHoldEnds) {
  EXPECT_EQ(update("Hello word", 0), Decision::held(at(280)));
  EXPECT_EQ(update("Hello words", 100), Decision::held(at(280)));  // not extended to 380
  EXPECT_EQ(state.pendingRewriteText, "Hello words");
  EXPECT_EQ(state.visibleText, "Hello world");
  // One millisecond before the end the hold stands and the same end time comes back; at exactly
  // 280 it is over, because the comparison includes the end.
  EXPECT_EQ(Policy::decision(at(279), state), Decision::held(at(280)));  // early timer
  EXPECT_EQ(Policy::decision(at(280), state), Decision::published("Hello words"));
  // Comparing with a fresh State proves that both optionals were cleared along with the
  // publication.
  EXPECT_EQ(state, Policy::State{QStringLiteral("Hello words")});
}

TEST_F(CaptionPolicyTest, RewriteAfterTheHoldEndedIsPublishedAtOnce) {
  update("Hello word", 0);
  // No re-check ran before this call: update itself sees that the hold is due, replaces "Hello
  // word" with "Help" and releases it.
  EXPECT_EQ(update("Help", 280), Decision::published("Help"));
  EXPECT_EQ(state, Policy::State{QStringLiteral("Help")});
}

TEST_F(CaptionPolicyTest, ExtensionDuringAHoldDropsTheHeldRewrite) {
  update("Hello word", 0);
  EXPECT_EQ(update("Hello world!", 50), Decision::published("Hello world!"));
  EXPECT_EQ(state, Policy::State{QStringLiteral("Hello world!")});
  // A timer that still fires after the hold was dropped must find nothing to do.
  EXPECT_EQ(Policy::decision(at(280), state), Decision::unchanged());
}

TEST_F(CaptionPolicyTest, RewriteBackToTheVisibleTextClearsTheHold) {
  state = Policy::State{QStringLiteral("ab")};
  EXPECT_EQ(update("ax", 0), Decision::held(at(280)));
  // The visible text never changed, so going back to it publishes nothing, yet the pending "ax"
  // must go or it would appear at 280.
  EXPECT_EQ(update("ab", 10), Decision::unchanged());
  EXPECT_EQ(state, Policy::State{QStringLiteral("ab")});
}

TEST_F(CaptionPolicyTest, PendingEqualToVisibleAtReleaseIsUnchanged) {
  // Set by hand, because update lets a text equal to the visible one through at once and so never
  // leaves it pending.
  state.pendingRewriteText = QStringLiteral("Hello world");
  state.rewriteHoldUntil = at(280);
  EXPECT_EQ(Policy::decision(at(300), state), Decision::unchanged());
  EXPECT_EQ(state, Policy::State{QStringLiteral("Hello world")});
}

TEST_F(CaptionPolicyTest, NotLiveAlwaysPublishes) {
  EXPECT_EQ(update("Hello word", 0, false), Decision::published("Hello word"));
  EXPECT_EQ(update("Bye", 1, false), Decision::published("Bye"));
  EXPECT_EQ(update("Bye", 2, false), Decision::unchanged());
}

TEST_F(CaptionPolicyTest, EmptyTextsPublishAtOnce) {
  EXPECT_EQ(update("", 0), Decision::published(""));  // the line is cleared without delay
  // With an empty visible text there are no words on screen to rewrite, so the next text needs no
  // hold.
  EXPECT_EQ(update("First", 1), Decision::published("First"));
}

TEST_F(CaptionPolicyTest, RecheckWithoutAHoldIsUnchanged) {
  EXPECT_EQ(Policy::decision(at(0), state), Decision::unchanged());
  EXPECT_EQ(Policy::releasePending(state), std::nullopt);
}

TEST_F(CaptionPolicyTest, ReleaseWithoutPendingTextEndsAStrayHold) {
  // Breaks the pairing of the two optionals on purpose, to reach the branch that clears an end
  // time without a text.
  state.rewriteHoldUntil = at(5);
  EXPECT_EQ(Policy::releasePending(state), std::nullopt);
  EXPECT_EQ(state.rewriteHoldUntil, std::nullopt);
}

TEST_F(CaptionPolicyTest, HoldDurationIsThePolicys) {
  policy.rewriteHoldDuration = milliseconds(1000);
  EXPECT_EQ(update("Hello word", 0), Decision::held(at(1000)));
}

}  // namespace
}  // namespace orvane
