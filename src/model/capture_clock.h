#pragma once

#include <optional>

#include "foundation/scheduler.h"

namespace orvane {

// Listening time of the current capture: it keeps counting across pauses and returns to zero
// when the capture stops. Times come from the caller (the scheduler's monotonic clock).
struct CaptureClock {
  double accumulated = 0;                 // seconds of the stretches already ended
  std::optional<TimePoint> runningSince;  // start of the running stretch

  bool operator==(const CaptureClock&) const = default;

  void update(bool isRunning, bool isPaused, TimePoint now);
  // Seconds listened up to `at`.
  double elapsed(TimePoint at) const;
};

}  // namespace orvane
