#pragma once

#include <functional>
#include <memory>

#include "capture/main_thread_queue.h"
#include "foundation/scheduler.h"

namespace orvane::test {

// Main-thread posts as posted work of a ManualScheduler, for code whose "other threads" are all
// the test's own thread (the fakes call back synchronously).
class SchedulerMainThreadQueue final : public MainThreadQueue {
 public:
  explicit SchedulerMainThreadQueue(Scheduler& scheduler) : scheduler_(scheduler) {}

  void post(std::function<void()> work) override { scheduler_.post(std::move(work)); }

 private:
  Scheduler& scheduler_;
};

}  // namespace orvane::test
