/*
 * Runs the placement against fake screens and a real state backed by in-memory defaults. The
 * expected frames follow from a 1512 by 982 screen with a 192-wide notch and a 32-point band.
 */
#include "ui/windows/notch_answer_placement.h"

#include <gtest/gtest.h>

#include "foundation/user_defaults.h"
#include "support/fake_screens.h"

namespace orvane {
namespace {

using platform::DisplayScreen;
using platform::Rect;
using platform::Size;
using test::FakeScreens;

DisplayScreen notched() {
  DisplayScreen screen = FakeScreens::plain({0, 0, 1512, 982}, Rect{0, 0, 1512, 950});
  screen.topInset = 32;
  screen.auxiliaryTopLeftArea = Rect{0, 950, 660, 32};
  screen.auxiliaryTopRightArea = Rect{852, 950, 660, 32};
  return screen;
}

PrompterLayout fixedLayout() {
  PrompterLayout layout = PrompterLayout::defaults(AnswerDisplayMode::notch);
  layout.width = 500;
  layout.height = 300;
  layout.autoFit = false;
  return layout;
}

// The notched screen is chosen although it is second. The 300-high answer plus the band is 332, so
// the panel starts at y = 982 - 332 = 650, and its width of 584 centres it at x = 756 - 292 = 464.
TEST(NotchAnswerPlacementTest, LayoutFollowsTheExpandedStateAndFillsTheState) {
  auto defaults = UserDefaults::inMemory();
  NotchAnswerState state(*defaults);
  FakeScreens screens({FakeScreens::plain({0, 0, 800, 600}), notched()});
  NotchAnswerPlacement placement(screens, state);
  EXPECT_EQ(placement.layout(fixedLayout()), (Rect{464, 650, 584, 332}));
  EXPECT_EQ(state.topBandHeight(), 32);
  EXPECT_EQ(state.notchWidth(), 192);
  EXPECT_EQ(state.collapsedSize(), (Size{348, 32}));
  EXPECT_EQ(state.expandedSize(), (Size{584, 332}));
  state.setExpanded(false);
  EXPECT_EQ(placement.layout(fixedLayout()), (Rect{582, 950, 348, 32}));
  // Collapsing changes which frame is returned; both are still computed.
  EXPECT_EQ(placement.frames().expanded, (Rect{464, 650, 584, 332}));
}

TEST(NotchAnswerPlacementTest, WithoutScreensNothingMoves) {
  auto defaults = UserDefaults::inMemory();
  NotchAnswerState state(*defaults);
  FakeScreens none;
  NotchAnswerPlacement placement(none, state);
  EXPECT_EQ(placement.layout(fixedLayout()), std::nullopt);
  EXPECT_FALSE(placement.refit(fixedLayout(), PrompterFitReport{200, 300}));
}

TEST(NotchAnswerPlacementTest, RefitSizesTheAnswerAndForgetsIt) {
  auto defaults = UserDefaults::inMemory();
  NotchAnswerState state(*defaults);
  DisplayScreen screen = notched();
  screen.visibleFrame = Rect{0, 0, 1512, 900};
  FakeScreens screens({screen});
  NotchAnswerPlacement placement(screens, state);
  PrompterLayout layout = fixedLayout();
  layout.width = 704;
  layout.height = 340;
  layout.autoFit = true;
  layout.maxHeightPercent = 60;
  // Laying out first puts the band height of 32 into the state, where refit reads it.
  placement.layout(layout);
  // Of 340 points the text is shown in 300, so 40 are kept for the rest: 200 + 40 = 240. In the
  // next report the text is shown in 200 of 240, which gives 240 again and no change.
  ASSERT_TRUE(placement.refit(layout, PrompterFitReport{200, 300}));
  EXPECT_EQ(placement.targetSize(), (Size{704, 240}));
  EXPECT_EQ(placement.layout(layout)->height, 32 + 240);
  // The same report again: the answer keeps its size.
  EXPECT_FALSE(placement.refit(layout, PrompterFitReport{200, 200}));
  placement.forgetTargetSize();
  EXPECT_EQ(placement.layout(layout)->height, 32 + 340);
}

}  // namespace
}  // namespace orvane
