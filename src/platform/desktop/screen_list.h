#pragma once

#include <optional>
#include <vector>

#include "platform/desktop/rect.h"

namespace orvane::platform {

// One connected screen, in global y-up points (see Rect).
struct DisplayScreen {
  Rect frame;
  // The frame without the desktop's panels (menu bar, task bar, dock).
  Rect visibleFrame;
  // Height of the camera housing at the top edge; greater than 0 only on a notched screen.
  double topInset = 0;
  // The menu-bar areas left and right of the notch, when the screen has them.
  std::optional<Rect> auxiliaryTopLeftArea;
  std::optional<Rect> auxiliaryTopRightArea;

  bool operator==(const DisplayScreen&) const = default;
};

// The connected screens. Main thread only.
class ScreenList {
 public:
  virtual ~ScreenList() = default;

  // In the system's order, the primary screen first; empty when no screen is connected.
  virtual std::vector<DisplayScreen> screens() const = 0;

  // The screen that holds the desktop's main panel; none without screens.
  virtual std::optional<DisplayScreen> mainScreen() const {
    auto all = screens();
    if (all.empty()) return std::nullopt;
    return all.front();
  }
};

}  // namespace orvane::platform
