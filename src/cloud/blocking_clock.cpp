/*
 * Waits on a condition variable until a monotonic deadline passes or a cancellation fires, and
 * reports which of the two it was.
 */
#include "cloud/blocking_clock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace orvane {

namespace {

class SteadyBlockingClock final : public BlockingClock {
 public:
  TimePoint now() const override { return std::chrono::steady_clock::now(); }

  bool sleep(Duration duration, const CancellationToken& cancellation) override {
    struct Wake {
      std::mutex mutex;
      std::condition_variable changed;
      bool cancelled = false;
    };
    auto wake = std::make_shared<Wake>();
    const CancellationRegistration registration = cancellation.onCancel([wake] {
      std::lock_guard lock(wake->mutex);
      wake->cancelled = true;
      wake->changed.notify_all();
    });
    // Locked after registering, since the callback takes the same mutex. The predicate is tested
    // before the first wait, so a cancellation that came in between is not lost.
    std::unique_lock lock(wake->mutex);
    wake->changed.wait_until(lock, now() + duration, [&] { return wake->cancelled; });
    return !wake->cancelled;
  }
};

}  // namespace

std::shared_ptr<BlockingClock> BlockingClock::steady() {
  static const auto clock = std::make_shared<SteadyBlockingClock>();
  return clock;
}

}  // namespace orvane
