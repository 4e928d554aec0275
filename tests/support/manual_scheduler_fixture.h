#pragma once

#include <gtest/gtest.h>

#include <QCoroTask>
#include <optional>
#include <utility>

#include "foundation/scheduler.h"

namespace orvane::test {

// Enough for hours of virtual time in sub-second steps, small enough to fail fast when stuck.
inline constexpr int kDefaultMaxSteps = 100000;

namespace fixture_detail {

// One step of virtual life: the posted work, or else everything due at the next timer's due
// time. False when nothing is left to run.
bool runOneStep(ManualScheduler& scheduler);

// Drives `scheduler` until `isReady()` holds; records a test failure if it never does.
template <class Ready>
bool driveUntil(Ready&& isReady, ManualScheduler& scheduler, int maxSteps) {
  for (int step = 0; step < maxSteps; ++step) {
    if (isReady()) {
      return true;
    }
    if (!runOneStep(scheduler)) {
      ADD_FAILURE() << "the task is stuck: nothing is posted and no timer is pending";
      return false;
    }
  }
  if (isReady()) {
    return true;
  }
  ADD_FAILURE() << "the task did not finish within " << maxSteps << " scheduler steps";
  return false;
}

template <class T>
QCoro::Task<void> collect(QCoro::Task<T>& task, std::optional<T>& out) {
  out.emplace(co_await task);
}

inline QCoro::Task<void> collect(QCoro::Task<void>& task, bool& out) {
  co_await task;
  out = true;
}

}  // namespace fixture_detail

// Runs posted work and advances virtual time from timer to timer until `task` completes, and
// returns its result; std::nullopt (with a test failure) if it never does.
template <class T>
std::optional<T> runUntilDone(QCoro::Task<T>& task, ManualScheduler& scheduler,
                              int maxSteps = kDefaultMaxSteps) {
  std::optional<T> result;
  if (fixture_detail::driveUntil([&] { return task.isReady(); }, scheduler, maxSteps)) {
    fixture_detail::collect(task, result);  // the task is done: this completes without suspending
  }
  return result;
}

template <class T>
std::optional<T> runUntilDone(QCoro::Task<T>&& task, ManualScheduler& scheduler,
                              int maxSteps = kDefaultMaxSteps) {
  return runUntilDone(task, scheduler, maxSteps);
}

// For Task<void>: true once the task has completed.
inline bool runUntilDone(QCoro::Task<void>& task, ManualScheduler& scheduler,
                         int maxSteps = kDefaultMaxSteps) {
  bool done = false;
  if (fixture_detail::driveUntil([&] { return task.isReady(); }, scheduler, maxSteps)) {
    fixture_detail::collect(task, done);
  }
  return done;
}

inline bool runUntilDone(QCoro::Task<void>&& task, ManualScheduler& scheduler,
                         int maxSteps = kDefaultMaxSteps) {
  return runUntilDone(task, scheduler, maxSteps);
}

// Base fixture for tests of code that takes a Scheduler; run coroutines with
// test::runUntilDone(task, scheduler). A coroutine still suspended on the scheduler when the
// test ends is never resumed, and LeakSanitizer reports its frame: finish what you start.
class ManualSchedulerTest : public ::testing::Test {
 protected:
  void advance(double seconds) { scheduler.advance(secondsToDuration(seconds)); }
  double elapsedSeconds() const { return toSeconds(scheduler.now() - ManualScheduler::kStartTime); }

  ManualScheduler scheduler;
};

}  // namespace orvane::test
