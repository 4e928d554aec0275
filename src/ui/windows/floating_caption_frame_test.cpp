/*
 * Checks the frame arithmetic with exact numbers, first the clamp alone, then each way of moving
 * or resizing, and finally the two together. The resize tests also compare the top edge before and
 * after, since a height changed without the matching y would shift the window. Combined cases show
 * that raw results below the smallest size are raised only by the clamp.
 */
#include "ui/windows/floating_caption_frame.h"

#include <gtest/gtest.h>

#include <limits>

namespace orvane {
namespace {

using platform::Rect;
using platform::Size;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One row of the clamp table; the name is printed on a mismatch to tell which row failed.
struct ClampCase {
  const char* name;
  Rect frame;
  Rect visible;
  Size minimum;
  Rect expected;
};

TEST(FloatingCaptionFrameTest, ClampTable) {
  const Rect desk{0, 0, 1000, 600};
  // In the oversized row the width is cut to 1000 - 32 = 968 and the height raised from 50 to 90.
  // Only then are the positions limited, y to 600 - 90 - 16 = 494 and x to 16. The narrow row has
  // no room for both margins, so it keeps 420 and the left one.
  const ClampCase cases[] = {
      {"non-finite width", {10, 10, kNaN, 100}, {50, 40, 1000, 600}, {0, 0}, {50, 40, 720, 170}},
      {"infinite y", {10, kInf, 500, 100}, desk, {0, 0}, {0, 0, 720, 170}},
      {"oversized and off screen", {-100, 900, 2000, 50}, desk, {0, 0}, {16, 494, 968, 90}},
      {"narrow visible frame", {200, 100, 300, 100}, {0, 0, 440, 600}, {0, 0}, {16, 100, 420, 100}},
      {"grip minimum keeps the floor", {100, 100, 300, 80}, desk, {280, 90}, {100, 100, 420, 90}},
      {"larger minimum wins", {100, 100, 300, 80}, desk, {500, 120}, {100, 100, 500, 120}},
      {"already inside", {100, 100, 600, 200}, desk, {0, 0}, {100, 100, 600, 200}},
      {"past the right edge", {900, 100, 600, 200}, desk, {0, 0}, {384, 100, 600, 200}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(clampFloatingCaptionFrame(c.frame, c.visible, c.minimum), c.expected) << c.name;
  }
}

TEST(FloatingCaptionFrameTest, WithoutScreenTheFrameIsUnclamped) {
  const Rect wild{-500, 3000, 100, 20};
  EXPECT_EQ(clampOnScreen(wild, std::nullopt, {280, 90}), wild);
  // The floor of 420 applies although the caller asks for only 280, and the height goes from 20 to
  // 90 before y is limited to 494.
  EXPECT_EQ(clampOnScreen(wild, Rect{0, 0, 1000, 600}, {280, 90}), (Rect{16, 494, 420, 90}));
}

TEST(FloatingCaptionFrameTest, GripKeepsTheTopLeftCorner) {
  const Rect start{100, 200, 600, 150};
  // A dy of -30 is a pull downwards: the bottom edge drops from 200 to 170 and the height grows by
  // 30.
  const Rect grown = gripResizedFrame(start, 50, -30);
  EXPECT_EQ(grown, (Rect{100, 170, 650, 180}));
  EXPECT_EQ(grown.maxY(), start.maxY());
  // Dragging the grip far upwards never makes the window lower than 90.
  const Rect shrunk =
      clampFloatingCaptionFrame(gripResizedFrame(start, -400, 140), {0, 0, 1000, 600}, {280, 90});
  // The raw grip result is 200 x 10, so both sides come from the clamp's floor.
  EXPECT_EQ(shrunk.height, 90);
  EXPECT_EQ(shrunk.width, 420);
}

TEST(FloatingCaptionFrameTest, ArrowKeysAndAccessibilityKeepTheTopEdge) {
  // The top edge lies at 200 + 150 = 350, and each key case must keep it there. Up and Down change
  // y together with the height; Left and Right change the width alone.
  const Rect start{100, 200, 600, 150};
  struct {
    ResizeKey key;
    bool shift;
    Rect expected;
  } cases[] = {
      {ResizeKey::Down, true, {100, 160, 600, 190}},
      {ResizeKey::Down, false, {100, 188, 600, 162}},
      {ResizeKey::Up, false, {100, 212, 600, 138}},
      {ResizeKey::Left, true, {100, 200, 560, 150}},
      {ResizeKey::Right, false, {100, 200, 612, 150}},
  };
  for (const auto& c : cases) {
    const Rect frame = keyResizedFrame(start, c.key, c.shift);
    EXPECT_EQ(frame, c.expected) << static_cast<int>(c.key) << c.shift;
    EXPECT_EQ(frame.maxY(), start.maxY());
  }
  EXPECT_EQ(accessibilityResizedFrame(start, true), (Rect{100, 176, 640, 174}));
  EXPECT_EQ(accessibilityResizedFrame(start, false), (Rect{100, 224, 560, 126}));
  // Shrinking a minimal bar never goes below 420 x 90.
  const Rect small{100, 200, 420, 90};
  const Rect visible{0, 0, 1000, 600};
  // A decrement of the smallest bar gives 380 x 66 before the clamp, and Left with Shift gives a
  // width of 380; both return to the floor.
  EXPECT_EQ(
      clampFloatingCaptionFrame(accessibilityResizedFrame(small, false), visible, {280, 90}).size(),
      (Size{420, 90}));
  EXPECT_EQ(
      clampFloatingCaptionFrame(keyResizedFrame(small, ResizeKey::Left, true), visible, {280, 90})
          .width,
      420);
}

TEST(FloatingCaptionFrameTest, DragMovesByThePointerTravel) {
  const Rect start{100, 200, 300, 150};
  EXPECT_EQ(draggedFrame(start, 25, -40), (Rect{125, 160, 300, 150}));
  // A narrower window is widened to the floor when dragged on a screen.
  EXPECT_EQ(clampOnScreen(draggedFrame(start, 0, 0), Rect{0, 0, 1000, 600}, {}).width, 420);
}

}  // namespace
}  // namespace orvane
