/*
 * Drives the clock with a manual scheduler, so that time moves only through advance() and exact
 * seconds can be compared. The tests walk through start, pause, resume and stop and look at both
 * the stored fields and the elapsed reading.
 */
#include "model/capture_clock.h"

#include <gtest/gtest.h>

#include "support/manual_scheduler_fixture.h"

namespace orvane {
namespace {

class CaptureClockTest : public test::ManualSchedulerTest {
 protected:
  void update(bool isRunning, bool isPaused) { clock.update(isRunning, isPaused, scheduler.now()); }
  double elapsedNow() const { return clock.elapsed(scheduler.now()); }

  CaptureClock clock;
};

TEST_F(CaptureClockTest, NewClockReadsZero) {
  EXPECT_EQ(clock, CaptureClock{});
  EXPECT_DOUBLE_EQ(elapsedNow(), 0);
}

// update() may be called again while running; a second call must not move the start, or the first
// 3 seconds would be lost.
TEST_F(CaptureClockTest, RepeatedRunningUpdatesKeepTheStart) {
  update(true, false);
  const auto started = scheduler.now();
  advance(3);
  update(true, false);
  EXPECT_EQ(clock.runningSince, started);
  advance(2);
  EXPECT_DOUBLE_EQ(elapsedNow(), 5);
}

TEST_F(CaptureClockTest, PauseFreezesAndResumeContinues) {
  update(true, false);
  advance(5);
  update(true, true);
  EXPECT_FALSE(clock.runningSince.has_value());
  EXPECT_DOUBLE_EQ(clock.accumulated, 5);
  // With no open stretch the reading no longer depends on the time passed in.
  advance(100);
  EXPECT_DOUBLE_EQ(elapsedNow(), 5);

  // Resuming opens a new stretch on top of the kept 5 seconds: 5 + 3 = 8.
  update(true, false);
  advance(3);
  EXPECT_DOUBLE_EQ(elapsedNow(), 8);
}

TEST_F(CaptureClockTest, StopReturnsToZero) {
  update(true, false);
  advance(4);
  update(true, true);  // running and paused: the stretch closes, the time is kept
  EXPECT_DOUBLE_EQ(clock.accumulated, 4);
  update(false, false);
  EXPECT_EQ(clock, CaptureClock{});
  EXPECT_DOUBLE_EQ(elapsedNow(), 0);
}

// The paused flag alone keeps the time: the sum is cleared only when both flags are false.
TEST_F(CaptureClockTest, PausedWhileNotRunningKeepsTime) {
  update(true, false);
  advance(2.5);
  update(false, true);
  advance(10);
  EXPECT_DOUBLE_EQ(elapsedNow(), 2.5);
}

}  // namespace
}  // namespace orvane
