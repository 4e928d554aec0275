/*
 * Exercises the time conversions, timer handles, both schedulers, sleeping coroutines and the
 * runUntilDone helper. Most cases use virtual time: a test schedules work, moves the clock with
 * advance(), given in seconds or as a Duration, and compares what ran and when. Handles must be
 * kept for as long as a timer should live, since dropping one cancels it. The Qt cases run a real
 * event loop instead, so they check order and minimum waits and not exact times.
 */
#include "foundation/scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/manual_scheduler_fixture.h"
#include "support/owned_coroutine.h"

namespace orvane {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

Duration ms(int count) { return milliseconds(count); }

// --- conversions ------------------------------------------------------------------------------

struct SecondsCase {
  double seconds;
  Duration expected;
};

// GoogleTest finds this by argument lookup and prints the seconds in place of the raw bytes of the
// struct.
void PrintTo(const SecondsCase& c, std::ostream* out) { *out << c.seconds << " s"; }

class SecondsToDurationTest : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(SecondsToDurationTest, ConvertsToNearestNanosecondAndSaturates) {
  EXPECT_EQ(secondsToDuration(GetParam().seconds), GetParam().expected);
}

// The small values pin the rounding: 1e-9 s is one nanosecond, while 0.4e-9 s is 0.4 ns and rounds
// to 0. The product for 1e300 is far beyond 2^63 and clamps to the maximum, as infinity does.
INSTANTIATE_TEST_SUITE_P(
    Values, SecondsToDurationTest,
    ::testing::Values(SecondsCase{0.35, Duration(350'000'000)}, SecondsCase{0.0, Duration(0)},
                      SecondsCase{-1.5, Duration(-1'500'000'000)}, SecondsCase{1e-9, Duration(1)},
                      SecondsCase{0.4e-9, Duration(0)}, SecondsCase{45.0, std::chrono::seconds(45)},
                      SecondsCase{std::nan(""), Duration(0)}, SecondsCase{1e300, Duration::max()},
                      SecondsCase{std::numeric_limits<double>::infinity(), Duration::max()},
                      SecondsCase{-std::numeric_limits<double>::infinity(), Duration::min()}));

TEST(SecondsTest, ToSecondsIsTheInverse) {
  EXPECT_DOUBLE_EQ(toSeconds(Duration(350'000'000)), 0.35);
  EXPECT_DOUBLE_EQ(toSeconds(std::chrono::hours(1)), 3600.0);
  // -12.25 has an exact binary form and a whole number of nanoseconds, so the round trip loses
  // nothing.
  EXPECT_DOUBLE_EQ(toSeconds(secondsToDuration(-12.25)), -12.25);
}

TEST(SystemUptimeTest, ReadsTheMonotonicClockWithSubMillisecondResolution) {
  // libstdc++'s steady_clock is CLOCK_MONOTONIC, so the uptime must fall between two readings.
  const double before = toSeconds(std::chrono::steady_clock::now().time_since_epoch());
  const double uptime = systemUptime();
  const double after = toSeconds(std::chrono::steady_clock::now().time_since_epoch());
  EXPECT_GT(uptime, 0.0);
  // The readings reach double by different arithmetic, so a microsecond of slack absorbs rounding
  // in the last digits.
  EXPECT_GE(uptime, before - 1e-6);
  EXPECT_LE(uptime, after + 1e-6);
  // Not rounded to whole milliseconds (a one-in-a-million coincidence aside).
  const double first = systemUptime();
  const double second = systemUptime();
  EXPECT_LE(first, second);
  // The remainder after scaling to milliseconds is the part below one millisecond. Two readings
  // are taken so that a single one landing on a whole millisecond does not fail the test.
  EXPECT_FALSE(std::fmod(first * 1000.0, 1.0) == 0.0 && std::fmod(second * 1000.0, 1.0) == 0.0);
}

// --- TimerHandle ------------------------------------------------------------------------------

class TimerHandleTest : public test::ManualSchedulerTest {};

TEST_F(TimerHandleTest, DefaultHandleIsEmptyAndInactive) {
  TimerHandle handle;
  EXPECT_FALSE(handle.isActive());
  handle.cancel();  // harmless
  EXPECT_FALSE(handle.isActive());
}

TEST_F(TimerHandleTest, IsActiveUntilItStartsRunning) {
  // Declared before the timer is made because the callback reads it by reference while it runs.
  TimerHandle handle;
  // Starts as true so that the final false proves the callback ran and saw an inactive handle.
  bool activeInside = true;
  handle = scheduler.after(ms(100), [&] { activeInside = handle.isActive(); });
  EXPECT_TRUE(handle.isActive());
  advance(0.1);
  EXPECT_FALSE(activeInside);
  EXPECT_FALSE(handle.isActive());
}

TEST_F(TimerHandleTest, DestroyingTheHandleCancels) {
  int fired = 0;
  {
    auto handle = scheduler.after(ms(10), [&] { ++fired; });
  }
  // Checked before time moves: the destructor removes the timer from the queue at once, not when
  // it falls due.
  EXPECT_EQ(scheduler.pendingCount(), 0u);
  advance(1.0);
  EXPECT_EQ(fired, 0);
}

TEST_F(TimerHandleTest, MoveTransfersOwnershipAndAssignmentCancelsTheOldTimer) {
  std::vector<std::string> fired;
  auto first = scheduler.after(ms(10), [&] { fired.push_back("first"); });
  TimerHandle moved(std::move(first));
  EXPECT_FALSE(first.isActive());  // NOLINT(bugprone-use-after-move): moved-from is empty
  EXPECT_TRUE(moved.isActive());

  // Assigning over a live handle cancels the timer it held, so "first", due at 10 ms, is gone
  // before the clock moves.
  moved = scheduler.after(ms(20), [&] { fired.push_back("second"); });
  advance(1.0);
  EXPECT_THAT(fired, ElementsAre("second"));
}

TEST_F(TimerHandleTest, CallbackMayDropItsOwnHandle) {
  // The callback holds a share of the handle that controls it. By the time it runs, the scheduler
  // has moved it out of the timer, so resetting the handle inside does not destroy the running
  // function.
  auto owner = std::make_shared<TimerHandle>();
  bool fired = false;
  *owner = scheduler.after(ms(5), [&fired, owner] {
    *owner = TimerHandle();
    fired = true;
  });
  advance(0.005);
  EXPECT_TRUE(fired);
  *owner = TimerHandle();  // breaks the cycle left by the test itself
}

TEST_F(TimerHandleTest, CancellingDestroysACallbackThatOwnsTheHandle) {
  // The callback's captures own the handle: cancelling frees them while cancel() is running.
  struct Holder {
    TimerHandle handle;
  };
  auto holder = std::make_shared<Holder>();
  std::weak_ptr<Holder> watch = holder;
  holder->handle = scheduler.after(ms(5), [holder] {});
  // A raw pointer, so that the callback's capture is the sole owner left after the reset below.
  TimerHandle* handle = &holder->handle;
  holder.reset();
  ASSERT_FALSE(watch.expired());
  // This call destroys the Holder, and with it the handle it was made on. It works because
  // cancel() moves the control out of the handle before freeing the callback; the pointer must not
  // be used afterwards.
  handle->cancel();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(TimerHandleLifetimeTest, HandleOutlivingItsSchedulerIsInert) {
  // Declared outside the block so that both handles outlive their schedulers; cancelling them
  // afterwards must not touch the destroyed objects.
  TimerHandle manualHandle;
  TimerHandle qtHandle;
  {
    ManualScheduler manual;
    QtScheduler qt;
    manualHandle = manual.after(ms(5), [] { FAIL(); });
    qtHandle = qt.after(ms(5), [] { FAIL(); });
    EXPECT_TRUE(manualHandle.isActive());
    EXPECT_TRUE(qtHandle.isActive());
  }
  EXPECT_FALSE(manualHandle.isActive());
  EXPECT_FALSE(qtHandle.isActive());
  manualHandle.cancel();
  qtHandle.cancel();
}

// --- ManualScheduler --------------------------------------------------------------------------

class ManualSchedulerBehaviourTest : public test::ManualSchedulerTest {
 protected:
  // Records the timer's label and the virtual time (ms since start) at which it ran.
  std::function<void()> record(std::string label) {
    // Captures the fixture by pointer, so the recorded functions must not run after it is gone. A
    // timer labelled "a" that fires at 100 ms logs "a@100".
    return [this, label = std::move(label)] {
      log.push_back(label + "@" + std::to_string(elapsedMs()));
    };
  }
  long long elapsedMs() const {
    return std::chrono::duration_cast<milliseconds>(scheduler.now() - ManualScheduler::kStartTime)
        .count();
  }

  std::vector<std::string> log;
  // Keeps timers alive until the test ends; a handle left as a temporary would cancel its timer at
  // the end of the statement.
  std::vector<TimerHandle> handles;
};

TEST_F(ManualSchedulerBehaviourTest, StartsAtAFixedTimeAndOnlyAdvanceMovesIt) {
  EXPECT_EQ(scheduler.now(), ManualScheduler::kStartTime);
  scheduler.runPending();
  EXPECT_EQ(scheduler.now(), ManualScheduler::kStartTime);
  advance(2.5);
  EXPECT_EQ(scheduler.now(), ManualScheduler::kStartTime + ms(2500));
  // A negative duration makes the end of the window equal to the current time.
  scheduler.advance(ms(-100));  // time never goes back
  EXPECT_EQ(scheduler.now(), ManualScheduler::kStartTime + ms(2500));
}

TEST_F(ManualSchedulerBehaviourTest, TimersFireInDueOrderAtTheirDueTime) {
  // Scheduled out of order on purpose, so the log can come out sorted only if the queue orders by
  // due time.
  handles.push_back(scheduler.after(ms(300), record("c")));
  handles.push_back(scheduler.after(ms(100), record("a")));
  handles.push_back(scheduler.after(ms(200), record("b1")));
  handles.push_back(scheduler.after(ms(200), record("b2")));  // tie: scheduling order
  advance(1.0);
  EXPECT_THAT(log, ElementsAre("a@100", "b1@200", "b2@200", "c@300"));
  EXPECT_EQ(elapsedMs(), 1000);
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(ManualSchedulerBehaviourTest, NowInsideTheCallbackIsExactlyTheDueTime) {
  // 123456789 ns is not a whole number of milliseconds, so rounding in the scheduler would show
  // up.
  const Duration delay = secondsToDuration(0.123456789);
  TimePoint seen{};
  handles.push_back(scheduler.after(delay, [&] { seen = scheduler.now(); }));
  advance(10.0);
  EXPECT_EQ(seen, ManualScheduler::kStartTime + delay);
}

TEST_F(ManualSchedulerBehaviourTest, TimerDueExactlyAtTheEndOfTheWindowRuns) {
  handles.push_back(scheduler.after(ms(300), record("t")));
  // Stops 1 ms short. The next step ends exactly on the due time of 300 ms, which belongs to the
  // window.
  advance(0.299);
  EXPECT_THAT(log, IsEmpty());
  advance(0.001);
  EXPECT_THAT(log, ElementsAre("t@300"));
}

TEST_F(ManualSchedulerBehaviourTest, TimerCancelledByAnEarlierTimerAtTheSameInstantDoesNotRun) {
  TimerHandle victim;
  handles.push_back(scheduler.after(ms(100), [&] {
    log.push_back("canceller");
    victim.cancel();
  }));
  // Scheduled second, so at the shared due time the canceller runs first and takes this timer out
  // of the queue before the next lookup.
  victim = scheduler.after(ms(100), record("victim"));
  EXPECT_EQ(scheduler.pendingCount(), 2u);
  advance(1.0);
  EXPECT_THAT(log, ElementsAre("canceller"));
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(ManualSchedulerBehaviourTest, TimerCancelledAfterItsDueTimePassedDoesNotRun) {
  // The timer is overdue within this advance (an earlier one is running) when it is cancelled.
  TimerHandle victim;
  // The cancel is posted, not called directly. It still comes in time, because posted work is
  // drained after each timer, before the next one due at the same 100 ms.
  handles.push_back(scheduler.after(ms(100), [&] { scheduler.post([&] { victim.cancel(); }); }));
  victim = scheduler.after(ms(100), record("victim"));
  advance(0.5);
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(ManualSchedulerBehaviourTest, WorkPostedDuringAdvanceRunsBeforeLaterTimers) {
  handles.push_back(scheduler.after(ms(500), [&] {
    log.push_back("timer@" + std::to_string(elapsedMs()));
    // Posted at virtual time 500, it runs at 500 too: the queue of posted work empties before the
    // clock moves on to 700.
    scheduler.post(record("posted"));
  }));
  handles.push_back(scheduler.after(ms(700), record("later")));
  advance(1.0);
  EXPECT_THAT(log, ElementsAre("timer@500", "posted@500", "later@700"));
}

TEST_F(ManualSchedulerBehaviourTest, TimerScheduledDuringAdvanceRunsIfDueInTheWindow) {
  handles.push_back(scheduler.after(ms(200), [&] {
    log.push_back("first@" + std::to_string(elapsedMs()));
    // Delays count from the time of the running callback: 200 + 300 = 500 falls inside the 1000 ms
    // window, 200 + 900 = 1100 outside it. If the vector has to grow here, it moves its handles,
    // which hands over the timers without cancelling them.
    handles.push_back(scheduler.after(ms(300), record("inside")));
    handles.push_back(scheduler.after(ms(900), record("outside")));
  }));
  advance(1.0);
  EXPECT_THAT(log, ElementsAre("first@200", "inside@500"));
  EXPECT_EQ(scheduler.pendingCount(), 1u);
  advance(0.1);
  EXPECT_THAT(log, ElementsAre("first@200", "inside@500", "outside@1100"));
}

TEST_F(ManualSchedulerBehaviourTest, ZeroAndNegativeDelaysRunOnTheNextAdvanceNotInsideAfter) {
  handles.push_back(scheduler.after(ms(0), record("zero")));
  // A delay below zero is treated as zero, so both timers are due at the start time and run in
  // scheduling order.
  handles.push_back(scheduler.after(ms(-50), record("negative")));
  EXPECT_THAT(log, IsEmpty());
  // An empty window still runs what is already due.
  scheduler.advance(Duration::zero());
  EXPECT_THAT(log, ElementsAre("zero@0", "negative@0"));
}

TEST_F(ManualSchedulerBehaviourTest, RunPendingRunsPostedWorkInOrderButNoTimers) {
  handles.push_back(scheduler.after(ms(0), record("timer")));
  scheduler.post(record("p1"));
  scheduler.post([&] {
    log.push_back("p2");
    scheduler.post(record("p3"));  // posted by posted work: same round
  });
  EXPECT_THAT(log, IsEmpty());
  // Drains work added while draining, so p3 runs in this call, but leaves the timer alone although
  // it is already due.
  scheduler.runPending();
  EXPECT_THAT(log, ElementsAre("p1@0", "p2", "p3@0"));
  EXPECT_EQ(scheduler.pendingCount(), 1u);
}

TEST_F(ManualSchedulerBehaviourTest, PendingCountCountsPostedWorkAndLiveTimers) {
  EXPECT_EQ(scheduler.pendingCount(), 0u);
  scheduler.post([] {});
  auto a = scheduler.after(ms(10), [] {});
  auto b = scheduler.after(ms(20), [] {});
  // One posted item and two timers make three. Cancelling b leaves two, and the 10 ms advance then
  // runs the posted item and a.
  EXPECT_EQ(scheduler.pendingCount(), 3u);
  EXPECT_EQ(scheduler.nextDueTime(), ManualScheduler::kStartTime + ms(10));
  b.cancel();
  EXPECT_EQ(scheduler.pendingCount(), 2u);
  advance(0.01);
  EXPECT_EQ(scheduler.pendingCount(), 0u);
  EXPECT_EQ(scheduler.nextDueTime(), std::nullopt);
}

TEST_F(ManualSchedulerBehaviourTest, HugeDelaysSaturateInsteadOfOverflowing) {
  // The clock starts at 1000 hours, so adding the maximum would overflow. Due time and window end
  // both clamp to the latest time point, and being equal, the timer still fires.
  handles.push_back(scheduler.after(Duration::max(), record("far")));
  scheduler.advance(Duration::max());
  EXPECT_EQ(scheduler.now(), TimePoint::max());
  EXPECT_THAT(log, ElementsAre(::testing::StartsWith("far@")));
}

TEST_F(ManualSchedulerBehaviourTest, WallClockIsSettableAndMovesWithVirtualTime) {
  EXPECT_TRUE(scheduler.wallNow().isValid());
  EXPECT_EQ(scheduler.wallNow().timeSpec(), Qt::UTC);

  advance(3.0);
  const QDateTime set(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC);
  scheduler.setWallNow(set);
  EXPECT_EQ(scheduler.wallNow(), set);
  // One and a half seconds after 23:59:59 on a leap day is 00:00:00.500 on 1 March.
  advance(1.5);
  EXPECT_EQ(scheduler.wallNow(), QDateTime(QDate(2024, 3, 1), QTime(0, 0, 0, 500), Qt::UTC));

  QDateTime wallInsideTimer;
  // Read at 250 ms into the advance, the wall clock shows .750, which proves it follows the
  // timer's due time and not the end of the window.
  handles.push_back(scheduler.after(ms(250), [&] { wallInsideTimer = scheduler.wallNow(); }));
  advance(1.0);
  EXPECT_EQ(wallInsideTimer, QDateTime(QDate(2024, 3, 1), QTime(0, 0, 0, 750), Qt::UTC));
}

TEST_F(ManualSchedulerBehaviourTest, WallClockIsKeptInUtc) {
  // 18:00 at nine hours ahead of UTC is 09:00 UTC; the setter converts before storing.
  const QDateTime offset(QDate(2024, 6, 1), QTime(18, 0), Qt::OffsetFromUTC, 9 * 3600);
  scheduler.setWallNow(offset);
  EXPECT_EQ(scheduler.wallNow().timeSpec(), Qt::UTC);
  EXPECT_EQ(scheduler.wallNow(), QDateTime(QDate(2024, 6, 1), QTime(9, 0), Qt::UTC));
}

// --- sleep ------------------------------------------------------------------------------------

class SleepTest : public test::ManualSchedulerTest {};

TEST_F(SleepTest, ResumesExactlyAtTheVirtualTime) {
  std::optional<TimePoint> resumedAt;
  // Coroutine lambdas take what they use as parameters: captures die with the lambda object.
  auto task = [](Scheduler& s, std::optional<TimePoint>& out) -> QCoro::Task<void> {
    co_await s.sleep(secondsToDuration(0.35));
    out = s.now();
  }(scheduler, resumedAt);
  // One millisecond short of the 350 ms sleep, so the coroutine must still be suspended.
  advance(0.349);
  EXPECT_FALSE(resumedAt.has_value());
  advance(0.001);
  ASSERT_TRUE(resumedAt.has_value());
  EXPECT_EQ(*resumedAt, ManualScheduler::kStartTime + secondsToDuration(0.35));
  EXPECT_TRUE(task.isReady());
}

TEST_F(SleepTest, ConsecutiveSleepsAddUp) {
  std::vector<long long> wakes;
  auto task = [](Scheduler& s, std::vector<long long>& out) -> QCoro::Task<void> {
    for (int i = 0; i < 3; ++i) {
      // Each new sleep is scheduled from inside the previous wake-up, so it counts from 200 and
      // then 400 ms and is picked up by the same advance.
      co_await s.sleep(ms(200));
      out.push_back(
          std::chrono::duration_cast<milliseconds>(s.now() - ManualScheduler::kStartTime).count());
    }
  }(scheduler, wakes);
  advance(10.0);  // one advance covers all three, each at its own time
  EXPECT_THAT(wakes, ElementsAre(200, 400, 600));
  EXPECT_TRUE(task.isReady());
}

TEST_F(SleepTest, ZeroSleepStillSuspends) {
  bool resumed = false;
  auto task = [](Scheduler& s, bool& flag) -> QCoro::Task<void> {
    co_await s.sleep(Duration::zero());
    flag = true;
  }(scheduler, resumed);
  EXPECT_FALSE(resumed);
  // No time passes, but the timer due now fires and resumes the coroutine.
  scheduler.advance(Duration::zero());
  EXPECT_TRUE(resumed);
}

TEST_F(SleepTest, DestroyingTheSuspendedFrameCancelsTheTimer) {
  bool resumed = false;
  auto coroutine = [](Scheduler& s, bool& flag) -> test::OwnedCoroutine {
    // Awaits the awaiter directly, so the timer handle lives in this frame and not in a nested
    // sleep() task. Destroying the frame then destroys the handle, which cancels the timer.
    co_await detail::SleepAwaiter(s, std::chrono::seconds(1));
    flag = true;
  }(scheduler, resumed);
  EXPECT_EQ(scheduler.pendingCount(), 1u);
  coroutine.destroy();
  EXPECT_EQ(scheduler.pendingCount(), 0u);
  advance(5.0);  // a dangling resume would be a use-after-free here
  EXPECT_FALSE(resumed);
}

TEST_F(SleepTest, DroppedTaskKeepsRunningToItsEnd) {
  // QCoro detaches a dropped task rather than destroying it; the sleep must still complete.
  bool finished = false;
  [](Scheduler& s, bool& flag) -> QCoro::Task<void> {
    co_await s.sleep(ms(100));
    flag = true;
  }(scheduler, finished);
  advance(0.1);
  EXPECT_TRUE(finished);
}

// --- runUntilDone -----------------------------------------------------------------------------

class RunUntilDoneTest : public test::ManualSchedulerTest {};

TEST_F(RunUntilDoneTest, DrivesTimersAndPostedWorkToTheResult) {
  auto task = [](Scheduler& s) -> QCoro::Task<int> {
    co_await s.sleep(std::chrono::seconds(12));
    bool posted = false;
    // The capture refers to a local of the suspended coroutine, which stays valid while its frame
    // exists. The work runs during the second sleep, so the result is 45 unless the post was lost.
    s.post([&] { posted = true; });
    co_await s.sleep(std::chrono::seconds(33));
    co_return posted ? 45 : -1;
  }(scheduler);
  EXPECT_EQ(test::runUntilDone(task, scheduler), 45);
  EXPECT_DOUBLE_EQ(elapsedSeconds(), 45.0);
}

TEST_F(RunUntilDoneTest, VoidTaskReportsCompletion) {
  EXPECT_TRUE(test::runUntilDone(scheduler.sleep(ms(5)), scheduler));
  EXPECT_DOUBLE_EQ(elapsedSeconds(), 0.005);
}

// Suspends until resumed by hand: a task waiting on it has nothing the scheduler could run.
// (The compiler copies awaiters into the frame, hence the pointer.)
struct Gate {
  // Points to a variable in the test, which can then resume the coroutine from outside.
  std::coroutine_handle<>* waiting;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) { *waiting = handle; }
  void await_resume() noexcept {}
};

TEST_F(RunUntilDoneTest, StuckTaskFailsInsteadOfHanging) {
  std::coroutine_handle<> waiting;
  auto task = [](std::coroutine_handle<>* slot) -> QCoro::Task<int> {
    co_await Gate{slot};
    co_return 1;
  }(&waiting);
  std::optional<int> result;
  // Catches the failure the helper is expected to report and checks that its message contains
  // "stuck", so this test itself passes.
  EXPECT_NONFATAL_FAILURE(result = test::runUntilDone(task, scheduler), "stuck");
  EXPECT_EQ(result, std::nullopt);
  ASSERT_TRUE(waiting);
  // Runs the coroutine to its end by hand; asking the helper again then yields the result of a
  // finished task.
  waiting.resume();
  EXPECT_EQ(test::runUntilDone(task, scheduler), 1);
}

TEST_F(RunUntilDoneTest, EndlessTaskFailsAfterTheStepBound) {
  bool stop = false;
  auto task = [](Scheduler& s, const bool& until) -> QCoro::Task<void> {
    while (!until) {
      co_await s.sleep(std::chrono::seconds(1));
    }
  }(scheduler, stop);
  // Starts as true so that the false below can come only from the helper's return value.
  bool done = true;
  EXPECT_NONFATAL_FAILURE(done = test::runUntilDone(task, scheduler, 50), "50 scheduler steps");
  EXPECT_FALSE(done);
  // The coroutine watches this flag by reference. Setting it lets the loop end at its next
  // wake-up, before the flag goes out of scope.
  stop = true;
  EXPECT_TRUE(test::runUntilDone(task, scheduler));
}

// --- QtScheduler ------------------------------------------------------------------------------

class QtSchedulerTest : public ::testing::Test {
 protected:
  // Spins the real event loop until `quit` is called; a generous guard turns a hang into a
  // failure.
  void runLoop() {
    // The handle is local, so a loop that ends in time cancels the guard on return and no late
    // timeout reaches the fixture.
    auto guard = scheduler.after(std::chrono::seconds(10), [this] {
      timedOut = true;
      loop.quit();
    });
    loop.exec();
    EXPECT_FALSE(timedOut);
  }

  // Declared before the loop and the flag. Guard callbacks reach those through the fixture
  // pointer.
  QtScheduler scheduler;
  QEventLoop loop;
  bool timedOut = false;
};

TEST_F(QtSchedulerTest, PostRunsLaterInPostingOrder) {
  std::vector<int> ran;
  scheduler.post([&] { ran.push_back(1); });
  scheduler.post([&] {
    ran.push_back(2);
    // Posted while earlier work is running, this goes behind item 3, which was already queued.
    scheduler.post([&] { ran.push_back(4); });
  });
  scheduler.post([&] { ran.push_back(3); });
  EXPECT_THAT(ran, IsEmpty());
  QCoreApplication::sendPostedEvents();
  // A second pass covers item 4, which was posted while the first was under way.
  QCoreApplication::sendPostedEvents();
  EXPECT_THAT(ran, ElementsAre(1, 2, 3, 4));
}

TEST_F(QtSchedulerTest, PostedWorkIsDroppedWithTheScheduler) {
  bool ran = false;
  {
    QtScheduler shortLived;
    shortLived.post([&] { ran = true; });
  }
  // Delivers whatever is still queued; the item posted above went away with the scheduler's host
  // object.
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(ran);
}

TEST_F(QtSchedulerTest, CancelledTimerNeverFires) {
  std::vector<std::string> fired;
  auto cancelled = scheduler.after(ms(0), [&] { fired.push_back("cancelled"); });
  auto dropped =
      std::make_unique<TimerHandle>(scheduler.after(ms(0), [&] { fired.push_back("dropped"); }));
  // Due later than the two zero-delay timers, so by the time it ends the loop they would have had
  // their turn if they were still armed.
  auto sentinel = scheduler.after(ms(1), [&] {
    fired.push_back("sentinel");
    loop.quit();
  });
  cancelled.cancel();
  dropped.reset();
  EXPECT_FALSE(cancelled.isActive());
  EXPECT_TRUE(sentinel.isActive());
  runLoop();
  EXPECT_THAT(fired, ElementsAre("sentinel"));
  EXPECT_FALSE(sentinel.isActive());
}

TEST_F(QtSchedulerTest, CallbackMayDropItsOwnHandle) {
  TimerHandle handle;
  bool fired = false;
  handle = scheduler.after(ms(0), [&] {
    // Replaces the handle of the timer that is running. The callback was moved out of the timer
    // first, so its captures remain usable on the next lines.
    handle = TimerHandle();
    fired = true;
    loop.quit();
  });
  runLoop();
  EXPECT_TRUE(fired);
}

TEST_F(QtSchedulerTest, TimerWaitsAtLeastItsDelay) {
  const TimePoint start = scheduler.now();
  TimePoint firedAt{};
  auto handle = scheduler.after(ms(2), [&] {
    firedAt = scheduler.now();
    loop.quit();
  });
  runLoop();
  // The delay is rounded up to whole milliseconds before it goes to Qt, so there is a lower bound
  // to check; an upper one would depend on the load of the machine.
  EXPECT_GE(firedAt - start, ms(2));
}

TEST_F(QtSchedulerTest, SleepResumesOnTheEventLoop) {
  bool resumed = false;
  auto task = [](Scheduler& s, bool& flag, QEventLoop& l) -> QCoro::Task<void> {
    co_await s.sleep(ms(1));
    flag = true;
    // Ends the loop from inside the resumed coroutine, which shows that the wake-up came from a
    // timer event.
    l.quit();
  }(scheduler, resumed, loop);
  EXPECT_FALSE(resumed);
  runLoop();
  EXPECT_TRUE(resumed);
}

TEST_F(QtSchedulerTest, WallNowIsUtc) { EXPECT_EQ(scheduler.wallNow().timeSpec(), Qt::UTC); }

}  // namespace
}  // namespace orvane
