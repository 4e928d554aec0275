#pragma once

#include <optional>

#include "foundation/scheduler.h"

namespace orvane {

// One vertical scroll event over the collapsed notch answer panel.
struct ScrollInput {
  bool gestureBegan = false;  // the start of a touchpad gesture
  double deltaY = 0;
  bool precise = false;  // pixel deltas (touchpad) rather than wheel lines
};

// Turns scrolling over the collapsed panel into bank pages: 28 collected pixels or one wheel
// line make a page, at most one page every 0.22 s on the monotonic clock. Scrolling down (a
// negative delta) pages forwards.
class NotchScrollPager {
 public:
  struct Result {
    bool consumed = false;
    int page = 0;  // +1, -1 or 0 for none

    bool operator==(const Result&) const = default;
  };

  // `active` is false while the panel yields to the shell, is gone or is expanded: the event
  // then passes on untouched.
  Result handle(const ScrollInput& input, TimePoint now, bool active);

 private:
  double accumulated_ = 0;
  std::optional<TimePoint> lastPageAt_;
};

}  // namespace orvane
