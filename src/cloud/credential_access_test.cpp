/*
 * Checks what a caller of the timed credential gate gets, and when, for stores that answer, fail
 * or block. The first fixture builds its pool on the manual scheduler and expects results at zero
 * virtual time. The second runs a blocking store on real workers, while its time-outs come only
 * from advancing the scheduler. The time-out tests therefore wait until the call is inside the
 * store before they move the clock.
 */
#include "cloud/credential_access.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "foundation/background.h"
#include "support/blocking_credential_store.h"
#include "support/failing_credential_store.h"
#include "support/in_memory_credential_store.h"
#include "support/manual_scheduler_fixture.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::BlockingCredentialStore;
using test::FailingCredentialStore;
using test::InMemoryCredentialStore;

class CredentialAccessTest : public test::ManualSchedulerTest {
 protected:
  BackgroundPool inlinePool{scheduler};
};

TEST_F(CredentialAccessTest, InMemoryStoreReadsWritesAndDeletes) {
  auto store = std::make_shared<InMemoryCredentialStore>();
  const CredentialAccess access(store, scheduler, inlinePool);
  const QString key = QStringLiteral("k");

  // The result has layers: the outer one comes from runUntilDone, the expected says whether the
  // store answered, and the inner optional whether the key had a value. A missing key is a success
  // that holds nothing.
  auto missing = test::runUntilDone(access.read(key), scheduler);
  ASSERT_TRUE(missing.has_value());
  ASSERT_TRUE(missing->has_value());
  EXPECT_FALSE(missing->value().has_value());

  ASSERT_TRUE(test::runUntilDone(access.write(QStringLiteral("v1"), key), scheduler)->has_value());
  ASSERT_TRUE(test::runUntilDone(access.write(QStringLiteral("v2"), key), scheduler)->has_value());
  auto read = test::runUntilDone(access.read(key), scheduler);
  EXPECT_EQ(read->value(), std::optional<QString>(QStringLiteral("v2")));

  ASSERT_TRUE(test::runUntilDone(access.remove(key), scheduler)->has_value());
  // Removing a key that is already gone must succeed as well.
  ASSERT_TRUE(test::runUntilDone(access.remove(key), scheduler)->has_value());
  EXPECT_FALSE(store->value(key).has_value());
  EXPECT_EQ(elapsedSeconds(), 0.0);
}

TEST_F(CredentialAccessTest, AStoreFailureIsUnavailableAtOnceAndNotATimeOut) {
  auto store = std::make_shared<FailingCredentialStore>();
  const CredentialAccess access(store, scheduler, inlinePool);
  auto read = test::runUntilDone(access.read(QStringLiteral("k")), scheduler);
  ASSERT_FALSE(read->has_value());
  EXPECT_EQ(read->error(), CloudError::credentialsUnavailable(false));
  auto written =
      test::runUntilDone(access.write(QStringLiteral("v"), QStringLiteral("k")), scheduler);
  EXPECT_EQ(written->error(), CloudError::credentialsUnavailable(false));
  auto removed = test::runUntilDone(access.remove(QStringLiteral("k")), scheduler);
  EXPECT_EQ(removed->error(), CloudError::credentialsUnavailable(false));
  // Still zero, so the failures came back at once and not after the five-second standard time-out.
  EXPECT_EQ(elapsedSeconds(), 0.0);
  // The failed write stored nothing.
  EXPECT_FALSE(store->inner().value(QStringLiteral("k")).has_value());
}

// A store that waits for the user runs on a real worker; the gate's timer runs in virtual time.
class BlockedCredentialAccessTest : public test::ManualSchedulerTest {
 protected:
  // The store must be released first: resetting the pool waits for its workers, and a call still
  // blocked would hold that up for ever.
  void TearDown() override {
    store->release();
    workers.reset();                       // waits for the blocked call to return
    QCoreApplication::sendPostedEvents();  // delivers its late answer, which must be dropped
  }

  std::shared_ptr<BlockingCredentialStore> store = std::make_shared<BlockingCredentialStore>();
  // Two workers, so that two operations can block in the store at the same time.
  std::unique_ptr<BackgroundPool> workers = std::make_unique<BackgroundPool>(2);
};

TEST_F(BlockedCredentialAccessTest, ABlockedReadTimesOutAtTheGate) {
  const CredentialAccess access(store, scheduler, *workers, 2s);
  auto task = access.read(QStringLiteral("k"));
  ASSERT_TRUE(store->waitForCalls(1));
  // One millisecond short of the 2 s limit nothing may resume the caller; 1999 + 1 = 2000 ms must.
  scheduler.advance(1999ms);
  EXPECT_FALSE(task.isReady());
  scheduler.advance(1ms);
  ASSERT_TRUE(task.isReady());
  auto outcome = test::runUntilDone(task, scheduler);
  ASSERT_FALSE(outcome->has_value());
  EXPECT_EQ(outcome->error(), CloudError::credentialsUnavailable(true));
}

TEST_F(BlockedCredentialAccessTest, TheStandardGateIsFiveSeconds) {
  const CredentialAccess access(store, scheduler, *workers);
  auto task = access.read(QStringLiteral("k"));
  ASSERT_TRUE(store->waitForCalls(1));
  // No time-out was passed, so the default applies: 4.9 s is too early, 4.9 + 0.1 = 5 s is not.
  advance(4.9);
  EXPECT_FALSE(task.isReady());
  advance(0.1);
  EXPECT_TRUE(task.isReady());
}

TEST_F(BlockedCredentialAccessTest, AWriteThatSucceedsLateIsStillReportedAsTimedOut) {
  const CredentialAccess access(store, scheduler, *workers, 2s);
  auto task = access.write(QStringLiteral("late"), QStringLiteral("k"));
  ASSERT_TRUE(store->waitForCalls(1));
  scheduler.advance(2s);
  auto outcome = test::runUntilDone(task, scheduler);
  EXPECT_EQ(outcome->error(), CloudError::credentialsUnavailable(true));

  // Only now can the write finish. Waiting for it, joining the workers and then delivering posted
  // events makes sure that the late answer has arrived before the checks below.
  store->release();
  ASSERT_TRUE(store->waitForFinished(1));
  workers.reset();
  QCoreApplication::sendPostedEvents();
  // The late answer changed nothing for the caller, though the store did the work.
  EXPECT_EQ(outcome->error(), CloudError::credentialsUnavailable(true));
  EXPECT_EQ(store->inner().value(QStringLiteral("k")), std::optional<QString>("late"));
}

TEST_F(BlockedCredentialAccessTest, AnAnswerBeforeTheGateWinsAndCancelsTheTimer) {
  const CredentialAccess access(store, scheduler, *workers, 2s);
  store->inner().set(QStringLiteral("k"), QStringLiteral("v"));
  store->release();
  auto task = access.read(QStringLiteral("k"));
  ASSERT_TRUE(store->waitForFinished(1));
  // Joining the workers first means the answer has been posted by the time the events are
  // delivered.
  workers.reset();
  QCoreApplication::sendPostedEvents();
  ASSERT_TRUE(task.isReady());
  auto outcome = test::runUntilDone(task, scheduler);
  EXPECT_EQ(outcome->value(), std::optional<QString>("v"));
  // The gate's timer must be gone, since one left behind would still count as pending.
  EXPECT_EQ(scheduler.pendingCount(), 0u);
  EXPECT_EQ(elapsedSeconds(), 0.0);
}

TEST_F(BlockedCredentialAccessTest, SeveralBlockedOperationsEachTimeOutOnce) {
  const CredentialAccess access(store, scheduler, *workers, 2s);
  auto first = access.read(QStringLiteral("a"));
  auto second = access.remove(QStringLiteral("b"));
  // Both calls are in the store at once, so a single 2 s step expires both gates.
  ASSERT_TRUE(store->waitForCalls(2));
  scheduler.advance(2s);
  EXPECT_EQ(test::runUntilDone(first, scheduler)->error(),
            CloudError::credentialsUnavailable(true));
  EXPECT_EQ(test::runUntilDone(second, scheduler)->error(),
            CloudError::credentialsUnavailable(true));
}

}  // namespace
}  // namespace orvane
