/*
 * Drives the sizer with a window made of plain fields and a scheduler run by hand, so each test
 * decides when a posted growth happens. The tests cover gathering and capping growth, waiting for
 * the user, telling a move from a resize, and reports that must have no effect.
 */
#include "ui/windows/caption_bar_sizer.h"

#include <gtest/gtest.h>

#include "support/manual_scheduler_fixture.h"

namespace orvane {
namespace {

using platform::Rect;

class CaptionBarSizerTest : public test::ManualSchedulerTest {
 protected:
  // The callbacks work on the fixture's own fields. Setting a frame does not call frameChanged by
  // itself, so tests that act as the user assign `frame` and then report it.
  CaptionBarSizer::Window window() {
    return {[this] { return frame; },
            [this](const Rect& next) {
              frame = next;
              ++applied;
            },
            [] {
              return std::vector<Rect>{{0, 0, 1440, 900}};
            },
            [this] { return held; }, [this](const Rect& saved) { this->saved.push_back(saved); }};
  }

  Rect frame{100, 100, 800, 90};  // lower half of a 900-point visible frame
  bool held = false;
  int applied = 0;
  std::vector<Rect> saved;
};

TEST_F(CaptionBarSizerTest, GrowsOncePerTurnUpToTheCapAndRestoresTheUsersFrame) {
  CaptionBarSizer sizer(scheduler, window());
  sizer.placed(frame);
  sizer.reportNeed(250);
  sizer.reportNeed(300);
  // Both reports are in, yet the height is still 90: growth happens only when the scheduler runs,
  // and then once, with the later need of 300.
  EXPECT_EQ(frame.height, 90);
  scheduler.runPending();
  EXPECT_EQ(frame, (Rect{100, 100, 800, 300}));
  EXPECT_EQ(applied, 1);
  // A need of 500 stops at 360, which is 40 percent of the 900-point visible height. The need of
  // 60 below is less than the user's own 90, so the bar returns to 90.
  sizer.reportNeed(500);
  scheduler.runPending();
  EXPECT_EQ(frame, (Rect{100, 100, 800, 360}));
  sizer.reportNeed(60);
  scheduler.runPending();
  EXPECT_EQ(frame, (Rect{100, 100, 800, 90}));
  EXPECT_TRUE(saved.empty());  // the sizer's own frames are never saved
}

TEST_F(CaptionBarSizerTest, GrowthWaitsWhileTheButtonIsHeld) {
  CaptionBarSizer sizer(scheduler, window());
  sizer.placed(frame);
  held = true;
  sizer.reportNeed(300);
  scheduler.runPending();
  EXPECT_TRUE(sizer.isGrowthPending());
  EXPECT_EQ(frame.height, 90);
  held = false;
  sizer.retryPending();
  EXPECT_FALSE(sizer.isGrowthPending());
  EXPECT_EQ(frame.height, 300);
}

TEST_F(CaptionBarSizerTest, MovingAGrownBarSavesTheUsersHeight) {
  CaptionBarSizer sizer(scheduler, window());
  sizer.placed(frame);
  sizer.reportNeed(300);
  scheduler.runPending();
  frame = Rect{150, 120, 800, 300};  // the user drags it
  // The size still equals the last applied one, 800 x 300, so this is a move: the new position is
  // saved with the user's height of 90.
  sizer.frameChanged(false);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved.back(), (Rect{150, 120, 800, 90}));
  EXPECT_EQ(sizer.userFrame(), saved.back());
  // Resizing by the user makes the new frame the base.
  frame = Rect{150, 120, 900, 320};
  sizer.frameChanged(true);
  EXPECT_EQ(saved.back(), frame);
}

TEST_F(CaptionBarSizerTest, NonFiniteAndTinyChangesAreIgnored) {
  CaptionBarSizer sizer(scheduler, window());
  sizer.placed(frame);
  sizer.reportNeed(std::nan(""));
  // The need starts at 0, so 0.5 is less than one point away and posts nothing, like the NaN
  // before it.
  sizer.reportNeed(0.5);
  scheduler.runPending();
  EXPECT_EQ(applied, 0);
}

}  // namespace
}  // namespace orvane
