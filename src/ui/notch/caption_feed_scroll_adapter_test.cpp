/*
 * Runs the adapter on a real scroll area together with a real viewport machine, and checks the
 * follow state that results. Time moves only when a test advances the scheduler, so the end of a
 * wheel burst can be checked to the millisecond.
 */
#include "ui/notch/caption_feed_scroll_adapter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

namespace orvane {
namespace {

class CaptionFeedScrollAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* content = new QWidget;
    content->setFixedSize(300, 1000);
    area.setWidget(content);
    area.resize(320, 200);
    area.show();
    // Done before the machine is attached, so this move reaches no follow state and the tests
    // start at the bottom.
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    adapter.setViewport(&viewport);
  }
  // A positive delta scrolls up, away from the latest line.
  void wheel(int deltaY) {
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, deltaY), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area.viewport(), &event);
  }
  ManualScheduler scheduler;
  QScrollArea area;
  CaptionFeedScrollAdapter adapter{area, scheduler};
  CaptionFeedViewportState state;
  CaptionFeedViewport viewport{state, adapter, scheduler};
};

TEST_F(CaptionFeedScrollAdapterTest, AWheelBurstScrollsBackUntil150MsOfQuiet) {
  wheel(120);
  EXPECT_TRUE(state.followState.isUserScrolling);
  EXPECT_TRUE(adapter.isUserPositioned());
  // The second wheel event at 100 ms restarts the wait, so the burst ends at 250 ms: still
  // scrolling at 249, idle one millisecond later.
  scheduler.advance(std::chrono::milliseconds(100));
  wheel(120);
  scheduler.advance(std::chrono::milliseconds(149));
  EXPECT_TRUE(state.followState.isUserScrolling);
  scheduler.advance(std::chrono::milliseconds(1));
  EXPECT_FALSE(state.followState.isUserScrolling);
  // Far from the bottom now: no longer following.
  EXPECT_FALSE(state.followState.isFollowingLatest);
}

TEST_F(CaptionFeedScrollAdapterTest, ProgramScrollsAreNotTheUsers) {
  adapter.scrollToOffset(100);
  EXPECT_FALSE(adapter.isUserPositioned());
  EXPECT_EQ(adapter.metrics().offsetY, 100);
  // Setting the bar directly bypasses the adapter's own scroll methods, so the move counts as the
  // user's.
  area.verticalScrollBar()->setValue(300);  // as a drag would
  EXPECT_TRUE(adapter.isUserPositioned());
  adapter.scrollToBottom(CaptionFeedScrollPort::Animation::none);
  EXPECT_EQ(adapter.metrics().offsetY, adapter.metrics().maximumY);
  EXPECT_FALSE(adapter.isUserPositioned());
}

}  // namespace
}  // namespace orvane
