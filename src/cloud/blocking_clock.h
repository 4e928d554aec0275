#pragma once

#include <memory>

#include "foundation/cancellation.h"
#include "foundation/scheduler.h"

namespace orvane {

// Time for code that blocks a background thread (the AI router and its cloud jobs): the
// monotonic clock and an interruptible wait. Tests put virtual time in its place. Thread-safe.
class BlockingClock {
 public:
  virtual ~BlockingClock() = default;

  virtual TimePoint now() const = 0;
  // Waits `duration`, or less when `cancellation` fires; false when it did.
  virtual bool sleep(Duration duration, const CancellationToken& cancellation) = 0;

  // The monotonic clock and a condition-variable wait that cancellation wakes.
  static std::shared_ptr<BlockingClock> steady();
};

}  // namespace orvane
