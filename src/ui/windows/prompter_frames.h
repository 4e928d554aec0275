#pragma once

#include <optional>
#include <vector>

#include "foundation/scheduler.h"
#include "model/display_preferences.h"
#include "platform/desktop/screen_list.h"
#include "ui/windows/notch_shell_geometry.h"

// Frame decisions of the prompter window, kept apart from the window so they can be checked on
// plain numbers. Global y-up points.
namespace orvane {

// Frames closer than a point in every number count as the same; nothing is applied or saved.
bool almostEqualFrames(const platform::Rect& a, const platform::Rect& b);

// The visible frame overlapping `rect` most (the earlier on ties); without screens the main
// screen's, else `rect` itself.
platform::Rect bestVisibleFrame(const platform::Rect& rect,
                                const std::vector<platform::Rect>& visible,
                                const std::optional<platform::Rect>& mainVisible);

// The user's own bar for a bar now at `frame`: `frame` itself when not taller than the user's
// height, else `frame`'s x and width at the user's height, kept at the edge it grew from (its
// top in the upper half of `visible`, its bottom in the lower half).
platform::Rect userBarFrame(const platform::Rect& frame, const platform::Rect& userFrame,
                            const platform::Rect& visible);

// The new base of the caption bar after the user moved or resized it: a move of a grown bar
// keeps the user's height; a resize makes the new frame the base.
platform::Rect userBarFrameAfterUserChange(const platform::Rect& frame,
                                           const std::optional<platform::Rect>& userFrame,
                                           const std::optional<platform::Size>& lastAppliedSize,
                                           bool resizing, const platform::Rect& visible);

// The screen a panel without a saved frame opens on.
std::optional<platform::DisplayScreen> prompterScreen(DisplayScreenChoice choice,
                                                      const platform::ScreenList& screens,
                                                      ScreenPoint pointer);

// Shows the prompter controls while the pointer is within 6 points of the panel and for 0.8 s
// after it left, on the monotonic clock; hidden until the pointer first comes near.
class ControlsHoverWatch {
 public:
  // The controls' visibility after a tick at `now`.
  bool tick(TimePoint now, const platform::Rect& panel, ScreenPoint pointer);
  void reset() { lastInside_.reset(); }

 private:
  std::optional<TimePoint> lastInside_;
};

}  // namespace orvane
