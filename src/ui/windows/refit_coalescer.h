#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "foundation/scheduler.h"

namespace orvane {

// Runs one action (a window refit) on a later turn of the main loop for callers that ask for it
// many times in a row: requests made while a run is queued join that run, a run never starts
// inside another, and once 8 runs have started within the last 0.5 s the next waits 0.25 s.
// Time is the scheduler's monotonic clock, so a wall clock set back cannot stall the refits.
// Main thread only.
class RefitCoalescer {
 public:
  static constexpr Duration kBurstWindow = std::chrono::milliseconds(500);
  static constexpr int kBurstLimit = 8;
  static constexpr Duration kHoldBack = std::chrono::milliseconds(250);

  // `scheduler` must outlive the coalescer; `action` should hold its window weakly.
  RefitCoalescer(Scheduler& scheduler, std::function<void()> action);
  ~RefitCoalescer();
  RefitCoalescer(const RefitCoalescer&) = delete;
  RefitCoalescer& operator=(const RefitCoalescer&) = delete;

  void request();
  // Forgets a queued run; the next request queues afresh.
  void cancel();

  bool isScheduled() const { return isScheduled_; }
  bool isRunning() const { return isRunning_; }
  int runCount() const { return runCount_; }

 private:
  void run(int generation);

  Scheduler& scheduler_;
  std::function<void()> action_;
  bool isScheduled_ = false;
  bool isRunning_ = false;
  bool requestAfterRun_ = false;
  int runCount_ = 0;
  int generation_ = 0;
  std::deque<TimePoint> recentRuns_;
  TimerHandle holdBack_;
  // Queued work holds this weakly: a released coalescer's run does nothing.
  std::shared_ptr<RefitCoalescer*> self_;
};

}  // namespace orvane
