/*
 * Pure arithmetic on window frames, without any window or state. The move and resize functions
 * return the raw result, which may be too small or off screen; the clamp is a separate step that
 * callers apply afterwards. Since y grows upwards and marks the bottom edge, growing downwards
 * means lowering y and raising the height by the same amount.
 */
#include "ui/windows/floating_caption_frame.h"

#include <algorithm>
#include <cmath>

namespace orvane {

using platform::Rect;
using platform::Size;

namespace {
constexpr double kMargin = 16;
constexpr Size kFallbackSize{720, 170};
constexpr double kKeyStep = 12;
constexpr double kShiftKeyStep = 40;
constexpr double kAccessibilityWidthStep = 40;
constexpr double kAccessibilityHeightStep = 24;

double clampInto(double value, double lower, double upper) {
  // std::clamp is undefined when the upper bound is below the lower one. Raising it lets the lower
  // bound win: 420 wide in a visible width of 440 gives bounds of 16 and 4, so x becomes 16.
  return std::clamp(value, lower, std::max(lower, upper));
}
}  // namespace

Rect clampFloatingCaptionFrame(const Rect& frame, const Rect& visible, const Size& minimum) {
  // A NaN would slip through the comparisons below unpredictably, so this case leaves early, with
  // neither margin nor minimum applied.
  if (!frame.isFinite()) {
    return {visible.x, visible.y, kFallbackSize.width, kFallbackSize.height};
  }
  const double minWidth = std::max(minimum.width, kFloatingCaptionFloor.width);
  const double minHeight = std::max(minimum.height, kFloatingCaptionFloor.height);
  const double roomWidth = visible.width - 2 * kMargin;
  const double roomHeight = visible.height - 2 * kMargin;
  // A minimum that does not fit takes precedence over the margin: a visible width of 440 leaves
  // room for 408, so the maximum becomes 420.
  const double maxWidth = minWidth <= roomWidth ? roomWidth : minWidth;
  const double maxHeight = minHeight <= roomHeight ? roomHeight : minHeight;
  const double width = std::min(maxWidth, std::max(frame.width, minWidth));
  const double height = std::min(maxHeight, std::max(frame.height, minHeight));
  // The position depends on the final size, so the size is settled first: 600 wide at x 900 on a
  // width of 1000 moves to 1000 - 600 - 16 = 384.
  const double x = clampInto(frame.x, visible.minX() + kMargin, visible.maxX() - width - kMargin);
  const double y = clampInto(frame.y, visible.minY() + kMargin, visible.maxY() - height - kMargin);
  return {x, y, width, height};
}

Rect clampOnScreen(const Rect& frame, const std::optional<Rect>& visible, const Size& minimum) {
  return visible ? clampFloatingCaptionFrame(frame, *visible, minimum) : frame;
}

Rect draggedFrame(const Rect& start, double dx, double dy) {
  return {start.x + dx, start.y + dy, start.width, start.height};
}

Rect gripResizedFrame(const Rect& start, double dx, double dy) {
  // y gains what the height loses, so their sum, the top edge, stays: 200 + 150 becomes 170 + 180
  // for a dy of -30.
  return {start.x, start.y + dy, start.width + dx, start.height - dy};
}

Rect keyResizedFrame(const Rect& start, ResizeKey key, bool shift) {
  const double step = shift ? kShiftKeyStep : kKeyStep;
  Rect frame = start;
  switch (key) {
    case ResizeKey::Left:
      frame.width -= step;
      break;
    case ResizeKey::Right:
      frame.width += step;
      break;
    case ResizeKey::Down:
      frame.height += step;
      frame.y -= step;
      break;
    case ResizeKey::Up:
      frame.height -= step;
      frame.y += step;
      break;
  }
  return frame;
}

Rect accessibilityResizedFrame(const Rect& start, bool increment) {
  const double sign = increment ? 1 : -1;
  return {start.x, start.y - sign * kAccessibilityHeightStep,
          start.width + sign * kAccessibilityWidthStep,
          start.height + sign * kAccessibilityHeightStep};
}

}  // namespace orvane
