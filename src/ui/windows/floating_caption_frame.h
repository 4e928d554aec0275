#pragma once

#include <optional>

#include "platform/desktop/rect.h"

// Frame arithmetic of the borderless caption windows: moving by the drag surface and resizing
// by the grip, its arrow keys and its accessibility actions. Global y-up points.
namespace orvane {

// The smallest window the clamp ever lets through, whatever minimum the caller passes.
inline constexpr platform::Size kFloatingCaptionFloor{420, 90};

// `frame` kept at least the minimum size (never below 420 x 90), at most the visible frame less
// 16 points on every side, and inside that margin; a window that cannot fit sits 16 points from
// the left and bottom edges. A non-finite frame becomes 720 x 170 at the visible origin.
platform::Rect clampFloatingCaptionFrame(const platform::Rect& frame, const platform::Rect& visible,
                                         const platform::Size& minimum);

// Clamped on a screen; unclamped without one.
platform::Rect clampOnScreen(const platform::Rect& frame,
                             const std::optional<platform::Rect>& visible,
                             const platform::Size& minimum);

// The drag surface: the start frame moved by the pointer's travel.
platform::Rect draggedFrame(const platform::Rect& start, double dx, double dy);

// The grip: the top-left corner stays, the bottom-right corner follows the pointer's travel.
platform::Rect gripResizedFrame(const platform::Rect& start, double dx, double dy);

enum class ResizeKey { Left, Right, Down, Up };

// An arrow key on the grip: 12 points, 40 with Shift; the top edge stays.
platform::Rect keyResizedFrame(const platform::Rect& start, ResizeKey key, bool shift);

// The accessibility increment (+40 x +24) or decrement, growing or shrinking downwards.
platform::Rect accessibilityResizedFrame(const platform::Rect& start, bool increment);

}  // namespace orvane
