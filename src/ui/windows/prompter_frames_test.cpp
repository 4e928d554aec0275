/*
 * Checks the prompter's frame decisions on plain numbers: growing a caption bar and finding the
 * user's own bar again, choosing a visible frame or a screen, and the linger of the controls.
 * Growth comes from expandedCaptionBarFrame(), and userBarFrame() has to reverse it, so the first
 * test runs the two against each other.
 */
#include "ui/windows/prompter_frames.h"

#include <gtest/gtest.h>

#include <chrono>

#include "model/display_frames.h"
#include "support/fake_screens.h"

namespace orvane {
namespace {

using platform::Rect;
using platform::Size;
using test::FakeScreens;
using namespace std::chrono_literals;

// Its middle, y 450, decides whether a bar belongs to the lower or the upper half.
const Rect kVisible{0, 0, 1440, 900};

// Growing to 300 points keeps the low bar's bottom at 100. A request for 500 ends at 360, and one
// for 60, less than the bar's own 90, changes nothing.
TEST(PrompterFramesTest, CaptionBarGrowthAndTheUsersFrame) {
  const Rect lowBar{100, 100, 800, 90};
  const Rect grown = expandedCaptionBarFrame(lowBar, 300, kVisible);
  EXPECT_EQ(grown, (Rect{100, 100, 800, 300}));
  EXPECT_EQ(expandedCaptionBarFrame(lowBar, 500, kVisible), (Rect{100, 100, 800, 360}));
  EXPECT_EQ(expandedCaptionBarFrame(lowBar, 60, kVisible), lowBar);
  // A refit of a grown bar keeps the user's 90 points at the edge it grew from.
  EXPECT_EQ(userBarFrame(grown, lowBar, kVisible), lowBar);
  // The middle, 700 + 45 = 745, lies above 450, so this bar grows downwards and keeps its top at
  // 790.
  const Rect highBar{100, 700, 800, 90};
  const Rect grownDown = expandedCaptionBarFrame(highBar, 300, kVisible);
  EXPECT_EQ(grownDown.maxY(), highBar.maxY());
  EXPECT_EQ(userBarFrame(grownDown, highBar, kVisible), highBar);
}

// The second row has its top at 480 + 300 = 780, so the user's 90 points start at 780 - 90 = 690.
// In the third the width is 20 points off the applied one, which makes it a resize. The fourth
// repeats the first with `resizing` on, the last repeats it without an applied size, and both keep
// the full 300 points.
TEST(PrompterFramesTest, UserChangesOfTheCaptionBar) {
  const Rect lowBar{100, 100, 800, 90};
  const Rect highBar{100, 700, 800, 90};
  struct {
    const char* name;
    Rect frame;
    Rect user;
    std::optional<Size> applied;
    bool resizing;
    Rect expected;
  } cases[] = {
      {"move a bar grown upwards",
       {150, 120, 800, 300},
       lowBar,
       Size{800, 300},
       false,
       {150, 120, 800, 90}},
      {"move a bar grown downwards",
       {100, 480, 800, 300},
       highBar,
       Size{800, 300},
       false,
       {100, 690, 800, 90}},
      {"resize makes a new base",
       {100, 100, 820, 300},
       lowBar,
       Size{800, 300},
       false,
       {100, 100, 820, 300}},
      {"live resize makes a new base",
       {150, 120, 800, 300},
       lowBar,
       Size{800, 300},
       true,
       {150, 120, 800, 300}},
      {"move of an ungrown bar",
       {130, 140, 800, 90},
       lowBar,
       Size{800, 90},
       false,
       {130, 140, 800, 90}},
      {"nothing applied yet",
       {150, 120, 800, 300},
       lowBar,
       std::nullopt,
       false,
       {150, 120, 800, 300}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(userBarFrameAfterUserChange(c.frame, c.user, c.applied, c.resizing, kVisible),
              c.expected)
        << c.name;
  }
}

TEST(PrompterFramesTest, BestVisibleFrameAndSameness) {
  const Rect left{0, 0, 1000, 800};
  const Rect right{1000, 0, 1000, 800};
  // The overlap is 100 x 100 with `left` and 300 x 100 with `right`. In the next line both get 200
  // x 100, and in the third neither gets any.
  EXPECT_EQ(bestVisibleFrame({900, 100, 400, 100}, {left, right}, std::nullopt), right);
  EXPECT_EQ(bestVisibleFrame({800, 100, 400, 100}, {left, right}, std::nullopt), left);  // tie
  EXPECT_EQ(bestVisibleFrame({5000, 0, 10, 10}, {left, right}, std::nullopt), left);
  EXPECT_EQ(bestVisibleFrame({5, 5, 10, 10}, {}, right), right);
  EXPECT_EQ(bestVisibleFrame({5, 5, 10, 10}, {}, std::nullopt), (Rect{5, 5, 10, 10}));
  // The largest difference here is 0.9; in the next line a width off by exactly 1 already makes
  // another frame.
  EXPECT_TRUE(almostEqualFrames({0, 0, 100, 100}, {0.9, -0.9, 100.5, 99.5}));
  EXPECT_FALSE(almostEqualFrames({0, 0, 100, 100}, {0, 0, 101, 100}));
}

TEST(PrompterFramesTest, ScreenChoice) {
  const auto first = FakeScreens::plain({0, 0, 1000, 800});
  const auto second = FakeScreens::plain({1000, 0, 1000, 800});
  FakeScreens screens({first, second});
  // Main and first screen differ here, which tells the fallbacks apart: a pointer outside all
  // screens leads to the main one, `second`, while the choices main and notched take the first of
  // the list, as neither screen has an inset.
  screens.setMainIndex(1);
  EXPECT_EQ(prompterScreen(DisplayScreenChoice::followMouse, screens, {1500, 300}), second);
  EXPECT_EQ(prompterScreen(DisplayScreenChoice::followMouse, screens, {-50, 300}), second);
  EXPECT_EQ(prompterScreen(DisplayScreenChoice::main, screens, {1500, 300}), first);
  EXPECT_EQ(prompterScreen(DisplayScreenChoice::notched, screens, {1500, 300}), first);
  FakeScreens none;
  EXPECT_EQ(prompterScreen(DisplayScreenChoice::notched, none, {0, 0}), std::nullopt);
}

// With its margin the panel reaches from 94 to 506 in x, so 505 is near and 507 is not. The linger
// counts from the last tick near the panel, at 100 ms: 800 - 100 = 700 ms still shows the
// controls, 900 - 100 = 800 ms no longer does.
TEST(PrompterFramesTest, ControlsShowNearThePanelAndLingerBriefly) {
  ControlsHoverWatch watch;
  const Rect panel{100, 100, 400, 200};
  const TimePoint start{};
  EXPECT_FALSE(watch.tick(start, panel, {700, 700}));
  EXPECT_TRUE(watch.tick(start + 100ms, panel, {505, 150}));  // 5 points right of the panel
  // Uses a new watch, as the first one would still show the controls after the tick before.
  EXPECT_FALSE(ControlsHoverWatch{}.tick(start, panel, {507, 150}));
  EXPECT_TRUE(watch.tick(start + 800ms, panel, {700, 700}));   // 0.7 s after leaving
  EXPECT_FALSE(watch.tick(start + 900ms, panel, {700, 700}));  // 0.8 s after leaving
  watch.reset();
  EXPECT_FALSE(watch.tick(start + 900ms, panel, {700, 700}));
}

}  // namespace
}  // namespace orvane
