/*
 * Tests the viewport machine against a port that records scroll requests and a scheduler moved by
 * hand. The port moves nothing, so a test has to feed any new position back through
 * metricsChanged, whose literals read offset, minimum, maximum. The state belongs to the fixture
 * and not to the machine, which lets a test build a second machine on what the first one left.
 */
#include "ui/notch/caption_feed_viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace orvane {
namespace {

using Animation = CaptionFeedScrollPort::Animation;

// One recorded scroll request. offsetY counts only when toBottom is false, and `at` is the time
// since the scheduler's start.
struct Command {
  bool toBottom = false;
  Animation animation = Animation::none;
  double offsetY = 0;
  std::chrono::nanoseconds at{};
};

// Scroll calls do not clear userPositioned, as the widget adapter's do; a test sets it by hand.
class FakeScrollPort : public CaptionFeedScrollPort {
 public:
  explicit FakeScrollPort(ManualScheduler& scheduler) : scheduler_(scheduler) {}
  bool isUserPositioned() const override { return userPositioned; }
  void scrollToBottom(Animation animation) override {
    commands.push_back({true, animation, 0, scheduler_.now() - ManualScheduler::kStartTime});
  }
  void scrollToOffset(double offsetY) override {
    commands.push_back(
        {false, Animation::none, offsetY, scheduler_.now() - ManualScheduler::kStartTime});
  }
  bool userPositioned = false;
  std::vector<Command> commands;

 private:
  ManualScheduler& scheduler_;
};

const QUuid kLineA = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-00000000000a}"));
const QUuid kLineB = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-00000000000b}"));
const QUuid kLineC = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-00000000000c}"));

// Three 100-pt rows; a 200-pt viewport makes 100 the bottom offset.
CaptionFeedLineFrames threeRows() {
  return {{kLineA, QRectF(0, 0, 300, 100)},
          {kLineB, QRectF(0, 100, 300, 100)},
          {kLineC, QRectF(0, 200, 300, 100)}};
}

class CaptionFeedViewportTest : public ::testing::Test {
 protected:
  ManualScheduler scheduler;
  FakeScrollPort port{scheduler};
  CaptionFeedViewportState state;
};

TEST_F(CaptionFeedViewportTest, NewStateOpensAtTheBottomFollowing) {
  CaptionFeedViewport feed(state, port, scheduler);
  EXPECT_TRUE(feed.opensAtBottom());
  EXPECT_FALSE(feed.restorationAnchor());
  // Building a machine must not write to the state by itself.
  EXPECT_EQ(state, CaptionFeedViewportState{});
}

TEST_F(CaptionFeedViewportTest, GrowingContentKeepsFollowingButHidesTheLatest) {
  CaptionFeedViewport feed(state, port, scheduler);
  feed.framesChanged(threeRows());
  // The bottom is 100 away, beyond the limit of 48, but no user scroll took place. This stands for
  // content growing under a still view, so following stays on and no anchor is taken.
  feed.metricsChanged({0, 0, 100});
  EXPECT_TRUE(state.followState.isFollowingLatest);
  EXPECT_FALSE(state.followState.isLatestVisible);
  EXPECT_FALSE(state.readingAnchor);
}

TEST_F(CaptionFeedViewportTest, ADragComingToRestDecidesFollowingAt48Points) {
  struct Case {
    double offsetY;
    bool following;
    std::optional<CaptionFeedReadingAnchor> anchor;
  };
  // Bottom at 100: 52 is exactly 48 pt away, 51.5 is 48.5 pt away.
  const std::vector<Case> cases = {
      {52, true, std::nullopt},
      {51.5, false, CaptionFeedReadingAnchor{kLineA, 51.5}},
      {100, true, std::nullopt},
  };
  for (const auto& c : cases) {
    // Reset before the machine is built, because its constructor reads the follow state and the
    // previous case may have ended it.
    state = {};
    CaptionFeedViewport feed(state, port, scheduler);
    feed.framesChanged(threeRows());
    feed.metricsChanged({100, 0, 100});
    // The phase has to come before the new metrics. Without the user-scroll flag the move to 51.5
    // would pass for growing content and following would stay on.
    feed.phaseChanged(CaptionFeedScrollPhase::interacting);
    feed.metricsChanged({c.offsetY, 0, 100});
    feed.phaseChanged(CaptionFeedScrollPhase::decelerating);
    // Idle copies the last visibility into following. At 51.5 the distance is 48.5, so following
    // has already ended and row A, spanning 0 to 100, became the anchor; at 52 the latest line
    // still counts as visible.
    feed.phaseChanged(CaptionFeedScrollPhase::idle);
    EXPECT_EQ(state.followState.isFollowingLatest, c.following) << c.offsetY;
    EXPECT_FALSE(state.followState.isUserScrolling);
    EXPECT_EQ(state.readingAnchor, c.anchor) << c.offsetY;
  }
}

TEST_F(CaptionFeedViewportTest, TheAnchorIsTheFirstRowReachingBelowTheTopEdge) {
  struct Case {
    double offsetY;
    CaptionFeedReadingAnchor anchor;
  };
  // Offsets on both sides of a row edge: at 99.5 row A still reaches below the top edge by half a
  // point, at 100 it no longer does and row B takes over.
  const std::vector<Case> cases = {
      {0, {kLineA, 0}},    {99.5, {kLineA, 99.5}},
      {100, {kLineB, 0}},                         // A's maxY equals the offset
      {150, {kLineB, 50}}, {350, {kLineC, 150}},  // below every row: the bottom-most one
  };
  for (const auto& c : cases) {
    CaptionFeedViewportState reading;
    // The default state follows, and updateReadingAnchor returns early for that.
    reading.followState.isFollowingLatest = false;
    CaptionFeedViewport::updateReadingAnchor(threeRows(), c.offsetY, reading);
    EXPECT_EQ(reading.readingAnchor, c.anchor) << c.offsetY;
  }
}

TEST_F(CaptionFeedViewportTest, AnchorIsLeftAloneWhenItCannotBeComputed) {
  const CaptionFeedReadingAnchor old{kLineB, 7};
  CaptionFeedViewportState reading;
  reading.followState.isFollowingLatest = false;
  reading.readingAnchor = old;
  // Each call from here on meets one condition of the early return: a NaN offset, an infinite one,
  // no rows, and last a state that follows. The old anchor differs from what a computed one would
  // be, so an overwrite would show.
  CaptionFeedViewport::updateReadingAnchor(threeRows(), std::nan(""), reading);
  EXPECT_EQ(reading.readingAnchor, old);
  CaptionFeedViewport::updateReadingAnchor(threeRows(), std::numeric_limits<double>::infinity(),
                                           reading);
  EXPECT_EQ(reading.readingAnchor, old);
  CaptionFeedViewport::updateReadingAnchor({}, 10, reading);
  EXPECT_EQ(reading.readingAnchor, old);
  reading.followState.isFollowingLatest = true;
  CaptionFeedViewport::updateReadingAnchor(threeRows(), 10, reading);
  EXPECT_EQ(reading.readingAnchor, old);
}

TEST_F(CaptionFeedViewportTest, RestorationTargetIsClampedAndFallsBackToTheTopRow) {
  const CaptionFeedReadingAnchor onB{kLineB, 30};
  const QUuid gone = QUuid::createUuid();
  // Row B starts at 100, and 30 more makes 130, which fits under 500 but is cut to 100 in the next
  // check.
  EXPECT_EQ(CaptionFeedViewport::restorationOffset(onB, threeRows(), 0, 500), 130);
  EXPECT_EQ(CaptionFeedViewport::restorationOffset(onB, threeRows(), 0, 100), 100);
  // Row A starts at 0, so the target is -20 and is raised to the minimum of -5.
  EXPECT_EQ(CaptionFeedViewport::restorationOffset({kLineA, -20}, threeRows(), -5, 100), -5);
  // The line is unknown, so the top row's 0 is used and the offset of 40 is ignored.
  EXPECT_EQ(CaptionFeedViewport::restorationOffset({gone, 40}, threeRows(), 0, 100), 0);
  EXPECT_EQ(CaptionFeedViewport::restorationOffset(onB, {}, 0, 100), std::nullopt);
}

TEST_F(CaptionFeedViewportTest, RebuildReturnsToTheReadingPositionWithinHalfAPoint) {
  // The flags in order: following, latest visible, user scrolling. Not following is what makes the
  // constructor take up the anchor.
  state.followState = {false, false, false};
  state.readingAnchor = CaptionFeedReadingAnchor{kLineB, 30};
  const auto before = state;
  CaptionFeedViewport feed(state, port, scheduler);
  EXPECT_FALSE(feed.opensAtBottom());
  feed.framesChanged(threeRows());  // no metrics yet: nothing
  EXPECT_TRUE(port.commands.empty());
  // Now both frames and metrics are known: the target 100 + 30 lies 130 away from offset 0, so one
  // scroll is sent.
  feed.metricsChanged({0, 0, 500});
  ASSERT_EQ(port.commands.size(), 1u);
  EXPECT_FALSE(port.commands[0].toBottom);
  EXPECT_EQ(port.commands[0].offsetY, 130);
  // Landing within 0.5 pt scrolls no more; the state is not touched while restoring.
  feed.metricsChanged({129.5, 0, 500});
  // The gap is exactly 0.5, and only a larger one scrolls.
  EXPECT_EQ(port.commands.size(), 1u);
  // Layout moved the row: the position is applied again.
  auto moved = threeRows();
  moved[kLineB] = QRectF(0, 140, 300, 100);
  feed.framesChanged(moved);
  ASSERT_EQ(port.commands.size(), 2u);
  // Row B now starts at 140, and the 30 points within the line still apply.
  EXPECT_EQ(port.commands[1].offsetY, 170);
  EXPECT_EQ(state, before);
  EXPECT_TRUE(feed.restorationAnchor());
}

TEST_F(CaptionFeedViewportTest, UserPositioningEndsRestoration) {
  state.followState = {false, false, false};
  state.readingAnchor = CaptionFeedReadingAnchor{kLineB, 30};
  CaptionFeedViewport feed(state, port, scheduler);
  feed.framesChanged(threeRows());
  // Set after the frames but before any metrics, so the first full pass already sees a user's
  // position.
  port.userPositioned = true;
  feed.metricsChanged({10, 0, 100});
  EXPECT_TRUE(port.commands.empty());
  EXPECT_FALSE(feed.restorationAnchor());
  // The pass that drops the restoration goes on to record the new place: offset 10 is 90 from the
  // bottom, so the feed is still not following and row A becomes the anchor.
  EXPECT_EQ(state.readingAnchor, (CaptionFeedReadingAnchor{kLineA, 10}));
}

TEST_F(CaptionFeedViewportTest, EmptyFramesKeepThePreviousOnes) {
  state.followState = {false, false, false};
  state.readingAnchor = CaptionFeedReadingAnchor{kLineC, 0};
  CaptionFeedViewport feed(state, port, scheduler);
  // Without rows restorationOffset has no target, but the anchor stays for the next pass.
  feed.metricsChanged({0, 0, 500});
  EXPECT_TRUE(port.commands.empty());  // no frames at all: no target
  feed.framesChanged(threeRows());
  // The empty report returns before updateViewport. The recorded offset is still 0, so another
  // pass would have asked for 200 a second time.
  feed.framesChanged({});
  ASSERT_EQ(port.commands.size(), 1u);
  EXPECT_EQ(port.commands[0].offsetY, 200);
}

TEST_F(CaptionFeedViewportTest, LatestLineChanges) {
  const CaptionFeedLatestLineKey a1{kLineA, 1}, a2{kLineA, 2}, b1{kLineB, 1};
  struct Case {
    std::optional<CaptionFeedLatestLineKey> previous, next;
    bool reduceMotion;
    std::optional<Animation> expected;
  };
  // A revision of the same line scrolls without animation, and at once because deferring is off by
  // default. A missing previous line counts as a new line, reduced motion takes the ease-out away,
  // and a missing next line scrolls nothing.
  const std::vector<Case> cases = {
      {a1, a2, false, Animation::none},
      {a1, b1, false, Animation::easeOut},
      {std::nullopt, a1, false, Animation::easeOut},
      {a1, b1, true, Animation::none},
      {a1, std::nullopt, false, std::nullopt},
  };
  for (const auto& c : cases) {
    port.commands.clear();
    state = {};
    CaptionFeedViewport feed(state, port, scheduler);
    feed.setReduceMotion(c.reduceMotion);
    feed.latestLineChanged(c.previous, c.next);
    if (c.expected) {
      ASSERT_EQ(port.commands.size(), 1u);
      EXPECT_TRUE(port.commands[0].toBottom);
      EXPECT_EQ(port.commands[0].animation, *c.expected);
    } else {
      EXPECT_TRUE(port.commands.empty());
    }
  }
}

TEST_F(CaptionFeedViewportTest, NoScrollWhileDraggingOrNotFollowing) {
  CaptionFeedViewport feed(state, port, scheduler);
  feed.framesChanged(threeRows());
  feed.metricsChanged({100, 0, 100});
  feed.phaseChanged(CaptionFeedScrollPhase::tracking);
  // The row is revised while the user-scroll flag from the tracking phase is still set, so the
  // request is dropped, not kept for later.
  feed.latestLineChanged(CaptionFeedLatestLineKey{kLineC, 1}, CaptionFeedLatestLineKey{kLineC, 2});
  EXPECT_TRUE(port.commands.empty());
  feed.metricsChanged({60, 0, 100});  // 40 pt away: still within reach
  // At 40 from the bottom the latest line counts as visible, so coming to rest keeps the feed
  // following and the next revision scrolls.
  feed.phaseChanged(CaptionFeedScrollPhase::idle);
  feed.latestLineChanged(CaptionFeedLatestLineKey{kLineC, 2}, CaptionFeedLatestLineKey{kLineC, 3});
  EXPECT_EQ(port.commands.size(), 1u);
}

TEST_F(CaptionFeedViewportTest, RevisionsWhileDeferringScrollOnceAfterTheLast) {
  CaptionFeedViewport feed(state, port, scheduler);
  feed.setDefersAutoScroll(true);
  // Revisions come every 100 ms, sooner than the 250 ms wait ends, so each replaces the wait
  // before it. The loop stops at 2.0 s, 150 ms before the last wait runs out.
  for (int revision = 1; revision <= 20; ++revision) {
    feed.latestLineChanged(CaptionFeedLatestLineKey{kLineA, revision - 1},
                           CaptionFeedLatestLineKey{kLineA, revision});
    scheduler.advance(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(port.commands.empty());
  scheduler.advance(std::chrono::seconds(2));
  ASSERT_EQ(port.commands.size(), 1u);
  // The last revision came at 1.9 s.
  EXPECT_EQ(port.commands[0].at, std::chrono::milliseconds(2150));
  EXPECT_FALSE(feed.hasPendingAutoScroll());
}

TEST_F(CaptionFeedViewportTest, UserScrollJumpAndDisappearanceCancelThePendingScroll) {
  // Pass 0 ends the wait by a user scroll, pass 1 by the feed disappearing.
  for (int ending = 0; ending < 2; ++ending) {
    port.commands.clear();
    state = {};
    CaptionFeedViewport feed(state, port, scheduler);
    feed.setDefersAutoScroll(true);
    feed.latestLineChanged(CaptionFeedLatestLineKey{kLineA, 1},
                           CaptionFeedLatestLineKey{kLineA, 2});
    // Without a wait to cancel, the checks below would pass for the wrong reason.
    ASSERT_TRUE(feed.hasPendingAutoScroll());
    if (ending == 0) {
      feed.phaseChanged(CaptionFeedScrollPhase::tracking);
    } else {
      feed.disappeared();
    }
    EXPECT_FALSE(feed.hasPendingAutoScroll());
    scheduler.advance(std::chrono::seconds(1));
    EXPECT_TRUE(port.commands.empty());
    // A tracking phase leaves the flag set because the gesture is still going on; disappeared()
    // clears it.
    EXPECT_EQ(state.followState.isUserScrolling, ending == 0);
  }
}

TEST_F(CaptionFeedViewportTest, JumpClearsTheAnchorSoARebuildOpensAtTheBottom) {
  // Starts in the middle of a user scroll, away from the bottom and with an anchor, so the jump
  // has to change both flags and clear the anchor.
  state.followState = {false, false, true};
  state.readingAnchor = CaptionFeedReadingAnchor{kLineB, 30};
  {
    // The constructor takes the anchor as a pending restoration, which the jump must drop along
    // with the stored one.
    CaptionFeedViewport feed(state, port, scheduler);
    feed.jumpToLatest();
  }
  ASSERT_EQ(port.commands.size(), 1u);
  EXPECT_TRUE(port.commands[0].toBottom);
  EXPECT_EQ(port.commands[0].animation, Animation::none);
  EXPECT_EQ(state.followState, (CaptionFeedFollowState{true, false, false}));
  EXPECT_FALSE(state.readingAnchor);
  // A new machine on the same state: following is on and no anchor is left, so it opens at the
  // bottom with nothing to restore.
  CaptionFeedViewport rebuilt(state, port, scheduler);
  EXPECT_TRUE(rebuilt.opensAtBottom());
  EXPECT_FALSE(rebuilt.restorationAnchor());
}

TEST_F(CaptionFeedViewportTest, MetricsFromGeometry) {
  // The top inset of 10 gives the minimum -10, and 300 - 200 + 4 gives the maximum 104.
  EXPECT_EQ(CaptionFeedScrollMetrics::from(5, 10, 4, 300, 200),
            (CaptionFeedScrollMetrics{5, -10, 104}));
  // 50 - 200 is -150, below the minimum, so both ends become -10.
  EXPECT_EQ(CaptionFeedScrollMetrics::from(0, 10, 0, 50, 200),
            (CaptionFeedScrollMetrics{0, -10, -10}));
}

}  // namespace
}  // namespace orvane
