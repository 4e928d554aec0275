#include "ui/windows/refit_coalescer.h"

#include <gtest/gtest.h>

#include "support/manual_scheduler_fixture.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

class RefitCoalescerTest : public test::ManualSchedulerTest {
 protected:
  std::unique_ptr<RefitCoalescer> make(std::function<void()> extra = {}) {
    return std::make_unique<RefitCoalescer>(scheduler, [this, extra] {
      runTimes.push_back(scheduler.now());
      if (extra) extra();
    });
  }
  // Records `count` runs, each on its own turn, without moving time.
  void runBurst(RefitCoalescer& coalescer, int count) {
    for (int i = 0; i < count; ++i) {
      coalescer.request();
      scheduler.runPending();
    }
  }

  std::vector<TimePoint> runTimes;
};

TEST_F(RefitCoalescerTest, ManyRequestsInOneTurnCauseOneRunOnALaterTurn) {
  auto coalescer = make();
  for (int i = 0; i < 100; ++i) coalescer->request();
  EXPECT_TRUE(runTimes.empty()) << "a run never happens inside request()";
  EXPECT_TRUE(coalescer->isScheduled());
  scheduler.runPending();
  EXPECT_EQ(runTimes.size(), 1u);
  EXPECT_EQ(coalescer->runCount(), 1);
  advance(10);
  EXPECT_EQ(runTimes.size(), 1u);
}

TEST_F(RefitCoalescerTest, ARequestFromTheActionCausesExactlyOneMoreRun) {
  RefitCoalescer* raw = nullptr;
  int depth = 0;
  int maxDepth = 0;
  auto coalescer = make([&] {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    if (runTimes.size() == 1) {
      raw->request();
      raw->request();
      // A nested turn of the main loop inside the action must not start the action again.
      scheduler.runPending();
    }
    --depth;
  });
  raw = coalescer.get();
  coalescer->request();
  scheduler.runPending();
  advance(1);
  EXPECT_EQ(runTimes.size(), 2u);
  EXPECT_EQ(maxDepth, 1);
  EXPECT_FALSE(coalescer->isScheduled());
  EXPECT_FALSE(coalescer->isRunning());
}

TEST_F(RefitCoalescerTest, TheBurstLimitHoldsTheNinthRunBack) {
  struct Case {
    int earlierRuns;
    Duration ageOfFirst;  // how long ago the first of them started
    Duration expectedDelay;
  };
  const std::vector<Case> cases = {
      {7, 0ms, 0ms},      // seven runs: the next one goes on the next turn
      {8, 0ms, 250ms},    // eight runs in the window: held back
      {8, 500ms, 250ms},  // a run exactly 0.5 s old still counts
      {8, 501ms, 0ms},    // one just older than the window has left it
  };
  for (const Case& c : cases) {
    runTimes.clear();
    auto coalescer = make();
    // The first run, then the rest `ageOfFirst` later.
    runBurst(*coalescer, 1);
    scheduler.advance(c.ageOfFirst);
    runBurst(*coalescer, c.earlierRuns - 1);
    ASSERT_EQ(runTimes.size(), size_t(c.earlierRuns));
    const TimePoint requested = scheduler.now();
    coalescer->request();
    scheduler.runPending();
    if (c.expectedDelay == 0ms) {
      ASSERT_EQ(runTimes.size(), size_t(c.earlierRuns) + 1) << c.earlierRuns;
    } else {
      EXPECT_EQ(runTimes.size(), size_t(c.earlierRuns));
      scheduler.advance(c.expectedDelay - 1ms);
      EXPECT_EQ(runTimes.size(), size_t(c.earlierRuns));
      scheduler.advance(1ms);
      ASSERT_EQ(runTimes.size(), size_t(c.earlierRuns) + 1);
    }
    EXPECT_EQ(runTimes.back() - requested, c.expectedDelay);
    scheduler.advance(1s);
  }
}

TEST_F(RefitCoalescerTest, CancelForgetsTheQueuedRunAndALaterRequestRuns) {
  auto coalescer = make();
  coalescer->request();
  coalescer->cancel();
  EXPECT_FALSE(coalescer->isScheduled());
  advance(1);
  EXPECT_TRUE(runTimes.empty());

  // A held-back run is forgotten too.
  runBurst(*coalescer, 8);
  coalescer->request();
  coalescer->cancel();
  advance(1);
  EXPECT_EQ(runTimes.size(), 8u);

  coalescer->request();
  scheduler.runPending();
  EXPECT_EQ(runTimes.size(), 9u);
}

TEST_F(RefitCoalescerTest, AReleasedCoalescerRunsNothing) {
  auto coalescer = make();
  coalescer->request();
  coalescer.reset();
  advance(1);
  EXPECT_TRUE(runTimes.empty());
}

TEST_F(RefitCoalescerTest, AnActionThatReleasesItsCoalescerEndsCleanly) {
  std::unique_ptr<RefitCoalescer> coalescer;
  coalescer = make([&] { coalescer.reset(); });
  coalescer->request();
  scheduler.runPending();
  EXPECT_EQ(runTimes.size(), 1u);
  EXPECT_EQ(coalescer, nullptr);
}

TEST_F(RefitCoalescerTest, TheWallClockSetBackChangesNothing) {
  auto coalescer = make();
  scheduler.setWallNow(QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));
  runBurst(*coalescer, 8);
  scheduler.setWallNow(QDateTime(QDate(2026, 1, 1), QTime(11, 0), Qt::UTC));
  // Still inside the monotonic window: held back as usual.
  coalescer->request();
  scheduler.runPending();
  EXPECT_EQ(runTimes.size(), 8u);
  advance(0.25);
  EXPECT_EQ(runTimes.size(), 9u);
  // Once the window has passed on the monotonic clock, runs follow at once again.
  advance(1);
  runBurst(*coalescer, 7);
  EXPECT_EQ(runTimes.size(), 16u);
}

}  // namespace
}  // namespace orvane
