/*
 * Checks the panel geometry on fake screens whose frames are plain numbers, so each expected
 * rectangle can be worked out by hand. Most cases share a 1512 by 982 screen, centred on x = 756,
 * with y growing upwards: a frame's top edge is y plus height, and a taller panel has a smaller y.
 * Screens are built first, the notch is derived from them with notchRect, and both go to
 * answerPanelFrame. The refit tests need no screen, only a visible rectangle and a top band
 * height.
 */
#include "ui/windows/notch_answer_geometry.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/fake_screens.h"

namespace orvane {
namespace {

using platform::DisplayScreen;
using platform::Rect;
using platform::Size;
using test::FakeScreens;

DisplayScreen plainScreen(Rect frame = {0, 0, 1512, 982}, Rect visible = {0, 0, 1512, 950}) {
  return FakeScreens::plain(frame, visible);
}

// The areas are strips 32 high from y = 950 up to the screen top at 982. What lies between leftEnd
// and rightStart is the housing, so equal values leave no gap and leftEnd above rightStart makes
// the areas overlap.
DisplayScreen notchedWith(double leftEnd, double rightStart) {
  DisplayScreen screen = plainScreen();
  screen.topInset = 32;
  screen.auxiliaryTopLeftArea = Rect{0, 950, leftEnd, 32};
  screen.auxiliaryTopRightArea = Rect{rightStart, 950, 1512 - rightStart, 32};
  return screen;
}

// The gap from 660 to 852 gives a notch 192 wide. The three unusable pairs of areas fall back to
// 200 wide around the middle: 756 - 100 = 656. A screen without a top inset has no notch, whatever
// its width.
TEST(NotchAnswerGeometryTest, NotchFromTheMenuBarAreas) {
  EXPECT_EQ(notchRect(notchedWith(660, 852)), (Rect{660, 950, 192, 32}));
  EXPECT_EQ(notchRect(plainScreen()), std::nullopt);
  DisplayScreen missing = notchedWith(660, 852);
  missing.auxiliaryTopRightArea.reset();
  DisplayScreen touching = notchedWith(700, 700);
  DisplayScreen overlapping = notchedWith(800, 700);
  for (const auto& screen : {missing, touching, overlapping}) {
    EXPECT_EQ(notchRect(screen), (Rect{656, 950, 200, 32}));
  }
}

// With a notch the pill is wider than the housing (348 against 192), as high as the inset, and
// still centred: 582 + 174 = 756. Without one it hangs below the menu bar, its top at the visible
// top: 920 + 30 = 950.
TEST(NotchAnswerGeometryTest, CollapsedFrames) {
  const DisplayScreen notched = notchedWith(660, 852);
  EXPECT_EQ(answerPanelFrame(false, notched, notchRect(notched), false, {704, 340}),
            (Rect{582, 950, 348, 32}));
  const DisplayScreen plain = plainScreen();
  EXPECT_EQ(answerPanelFrame(false, plain, std::nullopt, true, {704, 340}),
            (Rect{756 - 236, 920, 472, 30}));
}

// One row of the table. expectedX is filled only where the horizontal position is part of the
// case.
struct ExpandedCase {
  const char* name;
  double notchWidth;  // 0: no notch
  Size answer;
  Rect screenFrame;
  Size expectedSize;
  std::optional<double> expectedX;
};

// A notch adds its 32 points of band to the height (300 becomes 332), and an answer 100 high is
// raised to 180. On the 700-wide screen the panel keeps 16 points free on each side: 700 - 32 =
// 668, starting at x = 16.
TEST(NotchAnswerGeometryTest, ExpandedFrames) {
  const Rect wide{0, 0, 1512, 982};
  const ExpandedCase cases[] = {
      {"small answer", 0, {500, 300}, wide, {584, 300}, std::nullopt},
      {"wide answer", 0, {900, 300}, wide, {784, 300}, std::nullopt},
      {"low answer", 0, {900, 100}, wide, {784, 180}, std::nullopt},
      {"192-wide notch", 192, {500, 300}, wide, {584, 332}, std::nullopt},
      {"500-wide notch", 500, {600, 300}, wide, {668, 332}, std::nullopt},
      {"narrow screen", 0, {900, 300}, {0, 0, 700, 900}, {668, 300}, 16},
  };
  for (const auto& c : cases) {
    DisplayScreen screen = plainScreen(c.screenFrame, {0, 0, c.screenFrame.width, 850});
    std::optional<Rect> notch;
    if (c.notchWidth > 0) {
      const double left = c.screenFrame.midX() - c.notchWidth / 2;
      // Replaces the whole screen by the default 1512-wide one, so a row with a notch has to use
      // the `wide` frame for `left` to be right.
      screen = notchedWith(left, left + c.notchWidth);
      notch = notchRect(screen);
    }
    const Rect frame = answerPanelFrame(true, screen, notch, false, c.answer);
    EXPECT_EQ(frame.size(), c.expectedSize) << c.name;
    // With a notch the panel reaches the physical top edge, around the housing; without one it
    // stops at the top of the visible area.
    EXPECT_EQ(frame.maxY(), notch ? screen.frame.maxY() : screen.visibleFrame.maxY()) << c.name;
    if (c.expectedX) {
      EXPECT_EQ(frame.x, *c.expectedX) << c.name;
    }
  }
}

// With a visible height of 900 and a 32-point band, 60 percent caps the answer at 540 - 32 = 508.
PrompterLayout autoFitLayout() {
  PrompterLayout layout = PrompterLayout::defaults(AnswerDisplayMode::notch);
  layout.width = 704;
  layout.height = 340;
  layout.autoFit = true;
  layout.maxHeightPercent = 60;
  return layout;
}

// The report holds the text's natural height, then the height it is shown in. In "fits", 340 - 300
// = 40 points belong to other content, so 200 + 40 = 240. In "widens and caps", 1000 + 40 exceeds
// the cap of 508, so the width grows too. Without a report, or with a fixed layout, the target is
// the layout's own size.
TEST(NotchAnswerGeometryTest, RefitTable) {
  const Rect visible{0, 0, 1512, 900};
  const PrompterLayout fit = autoFitLayout();
  PrompterLayout fixed = fit;
  fixed.autoFit = false;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct {
    const char* name;
    PrompterLayout layout;
    Size current;
    std::optional<PrompterFitReport> report;
    std::optional<Size> expected;
  } cases[] = {
      {"fits", fit, {704, 340}, PrompterFitReport{200, 300}, Size{704, 240}},
      {"widens and caps", fit, {704, 340}, PrompterFitReport{1000, 300}, Size{1000, 508}},
      {"two points off", fixed, {706, 342}, PrompterFitReport{200, 300}, std::nullopt},
      {"no report", fit, {800, 200}, std::nullopt, Size{704, 340}},
      {"no report at the layout size", fit, {704, 340}, std::nullopt, std::nullopt},
      {"non-finite natural", fit, {704, 340}, PrompterFitReport{nan, 300}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refitAnswerSize(c.layout, c.current, c.report, visible, 32), c.expected) << c.name;
  }
}

// Widening the answer shortens its text, which changes the next report, so refitting could swing
// back and forth. At 704 wide the text needs 700 points; at 1000 wide it needs 492.8, and with the
// other 40 that is still over 508, so the size stays at the cap.
TEST(NotchAnswerGeometryTest, StableContentReachesAFixedPoint) {
  const Rect visible{0, 0, 1512, 900};
  const PrompterLayout layout = autoFitLayout();
  const double textArea = 704 * 700;  // the text's height at any width times that width
  Size current{layout.width, layout.height};
  int refits = 0;
  // The limit of 10 ends the loop even if the sizes never settle; `refits` counts only the sizes
  // that were applied.
  for (; refits < 10; ++refits) {
    const PrompterFitReport report{textArea / current.width, current.height - 40};
    const auto next = refitAnswerSize(layout, current, report, visible, 32);
    if (!next) break;
    current = *next;
  }
  EXPECT_LE(refits, 3);
  EXPECT_EQ(current, (Size{1000, 508}));
}

// The notched screen wins although it is second in the list. Once no screen has a notch, the main
// index decides.
TEST(NotchAnswerGeometryTest, AnswerScreenPrefersTheNotch) {
  FakeScreens screens;
  EXPECT_EQ(answerScreen(screens), std::nullopt);
  const DisplayScreen plain = plainScreen({0, 0, 1000, 800}, {0, 0, 1000, 770});
  const DisplayScreen notched = notchedWith(660, 852);
  screens.setScreens({plain, notched});
  EXPECT_EQ(answerScreen(screens), notched);
  screens.setScreens({plain, plainScreen()});
  screens.setMainIndex(1);
  EXPECT_EQ(answerScreen(screens), plainScreen());
}

}  // namespace
}  // namespace orvane
