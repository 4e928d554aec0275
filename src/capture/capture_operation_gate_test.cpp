/*
 * Drives the gate with coroutines on a manual scheduler, so the test decides when time passes and
 * when a posted admission runs. Operations write to a shared log as they enter and leave, and the
 * order of that log is the main evidence for first come, first served.
 */
#include "capture/capture_operation_gate.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QStringList>

#include "support/manual_scheduler_fixture.h"
#include "support/scheduler_main_thread_queue.h"

namespace orvane {
namespace {

class CaptureOperationGateTest : public test::ManualSchedulerTest {
 protected:
  // An operation that holds the gate until `leaveNow` is set, and logs when it is admitted and
  // when it leaves.
  QCoro::Task<void> operation(QString name, bool& leaveNow) {
    co_await gate.enter();
    log << name + " in";
    while (!leaveNow) co_await scheduler.sleep(std::chrono::milliseconds(10));
    log << name + " out";
    gate.leave();
  }

  CaptureOperationGate gate{std::make_shared<test::SchedulerMainThreadQueue>(scheduler)};
  QStringList log;
};

TEST_F(CaptureOperationGateTest, WaitersAreAdmittedInArrivalOrderEachAfterTheOneBeforeLeft) {
  bool leaveA = false;
  bool leaveB = false;
  bool leaveC = false;
  bool leaveD = false;
  auto a = operation("a", leaveA);
  auto b = operation("b", leaveB);
  auto c = operation("c", leaveC);
  auto d = operation("d", leaveD);
  EXPECT_EQ(log, QStringList{"a in"}) << "the first is admitted at once, the others wait";
  EXPECT_EQ(gate.waiterCount(), 3u);

  // Let the last arrival be ready first: it still waits its turn.
  leaveD = true;
  leaveC = true;
  // Runs what is due while a still holds the gate; the flags of c and d alone must not get them
  // in.
  advance(1);
  EXPECT_EQ(log, QStringList{"a in"});
  leaveA = true;
  leaveB = true;
  EXPECT_TRUE(test::runUntilDone(d, scheduler));
  EXPECT_TRUE(a.isReady() && b.isReady() && c.isReady());
  EXPECT_EQ(log, (QStringList{"a in", "a out", "b in", "b out", "c in", "c out", "d in", "d out"}));
  EXPECT_FALSE(gate.isLocked());
}

TEST_F(CaptureOperationGateTest, TheGateGoesStraightToTheWaiterNotToANewcomer) {
  // Kept in a named variable because the coroutine reads this from the closure object, which must
  // outlive it.
  auto holdWithoutLeaving = [this]() -> QCoro::Task<void> {
    co_await gate.enter();
    log << "a in";
  };
  bool leaveB = true;
  bool leaveC = true;
  auto a = holdWithoutLeaving();
  auto b = operation("b", leaveB);
  gate.leave();  // a leaves; b's admission is still on its way to the main thread
  // handOn leaves the flag set while b's resumption is pending; were it cleared, c would walk in
  // ahead of b.
  EXPECT_TRUE(gate.isLocked());
  auto c = operation("c", leaveC);
  // b has already been taken off the queue by leave(), so the one waiter counted is c.
  EXPECT_EQ(gate.waiterCount(), 1u) << "the newcomer waits behind b";
  EXPECT_TRUE(test::runUntilDone(c, scheduler));
  EXPECT_TRUE(b.isReady());
  EXPECT_EQ(log, (QStringList{"a in", "b in", "b out", "c in", "c out"}));
}

TEST_F(CaptureOperationGateTest, LeavingAGateWithoutWaitersFreesIt) {
  auto enterAndLeave = [this]() -> QCoro::Task<void> {
    co_await gate.enter();
    gate.leave();
  };
  auto first = enterAndLeave();
  EXPECT_TRUE(first.isReady()) << "a free gate admits at once";
  EXPECT_FALSE(gate.isLocked());
  auto second = enterAndLeave();
  EXPECT_TRUE(second.isReady());
  // With no waiter, leave() clears the flag directly and posts nothing.
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

}  // namespace
}  // namespace orvane
