#pragma once

#include <mutex>
#include <vector>

#include "cloud/blocking_clock.h"

namespace orvane::test {

// Virtual time for code that blocks a thread: sleep() returns at once (false when cancelled),
// records the duration and moves now() on by it. Thread-safe.
class VirtualBlockingClock final : public BlockingClock {
 public:
  TimePoint now() const override {
    std::lock_guard lock(mutex_);
    return now_;
  }

  bool sleep(Duration duration, const CancellationToken& cancellation) override {
    std::lock_guard lock(mutex_);
    sleeps_.push_back(duration);
    if (cancellation.isCancelled()) return false;
    now_ += duration;
    return true;
  }

  std::vector<Duration> sleeps() const {
    std::lock_guard lock(mutex_);
    return sleeps_;
  }
  Duration slept() const {
    std::lock_guard lock(mutex_);
    Duration total{};
    for (const Duration d : sleeps_) total += d;
    return total;
  }

 private:
  mutable std::mutex mutex_;
  TimePoint now_{std::chrono::hours(1000)};
  std::vector<Duration> sleeps_;
};

}  // namespace orvane::test
