/*
 * Checks the path of runInBackground(): the work goes to a BackgroundPool, its value or exception
 * is kept in a shared result, and the awaiting coroutine resumes on the main thread. With pools
 * that own threads, the main thread's events have to run before a result can arrive, through
 * QCoro::waitFor() or finishAndDeliver(). The inline tests use a pool that posts to a manual
 * scheduler instead, so they can look at the state before the work runs. Both groups also destroy
 * a waiting frame and check that it is not resumed.
 */
#include "foundation/background.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "foundation/scheduler.h"
#include "support/manual_scheduler_fixture.h"
#include "support/owned_coroutine.h"

namespace orvane {
namespace {

// Coroutine lambdas below take what they use as parameters: captures die with the lambda object.

// Delivers the queued results once the pool's threads are idle; `pool` is destroyed to wait.
void finishAndDeliver(std::unique_ptr<BackgroundPool>& pool) {
  // The destructor waits for running jobs, and a job queues its delivery before it ends, so the
  // deliveries are in the event queue when the next line runs them. In the opposite order a late
  // one could be missed.
  pool.reset();
  QCoreApplication::sendPostedEvents();
}

TEST(BackgroundPoolTest, SharedPoolsAreSeparateAndLongCallsHasMoreThreads) {
  auto& general = BackgroundPool::general();
  auto& longCalls = BackgroundPool::longCalls();
  EXPECT_NE(&general, &longCalls);
  EXPECT_EQ(&general, &BackgroundPool::general());
  EXPECT_FALSE(general.isInline());
  EXPECT_FALSE(longCalls.isInline());
  EXPECT_GE(general.maxThreadCount(), 2);
  // For n ideal threads the sizes are max(2, n) and max(16, 4n): 8 against 32 for n = 8, and 2
  // against 16 for n = 1.
  EXPECT_GT(longCalls.maxThreadCount(), general.maxThreadCount());
}

TEST(RunInBackgroundTest, WorkRunsOffTheMainThreadAndResultArrivesOnIt) {
  BackgroundPool pool(2);
  QThread* workThread = nullptr;
  QThread* resumeThread = nullptr;
  auto task = [](BackgroundPool& p, QThread*& worker, QThread*& resumed) -> QCoro::Task<int> {
    const int value = co_await runInBackground(p, [&worker] {
      worker = QThread::currentThread();
      return 42;
    });
    resumed = QThread::currentThread();
    co_return value;
  }(pool, workThread, resumeThread);

  EXPECT_EQ(QCoro::waitFor(task), 42);
  ASSERT_NE(workThread, nullptr);
  EXPECT_NE(workThread, QThread::currentThread());
  EXPECT_EQ(resumeThread, QCoreApplication::instance()->thread());
}

TEST(RunInBackgroundTest, SharedPoolsDeliverToo) {
  auto task = []() -> QCoro::Task<std::string> {
    const auto a =
        co_await runInBackground(BackgroundPool::general(), [] { return std::string("a"); });
    const auto b =
        co_await runInBackground(BackgroundPool::longCalls(), [] { return std::string("b"); });
    co_return a + b;
  }();
  EXPECT_EQ(QCoro::waitFor(task), "ab");
}

TEST(RunInBackgroundTest, MoveOnlyResultsAndVoidWork) {
  BackgroundPool pool(1);
  bool ran = false;
  auto task = [](BackgroundPool& p, bool& flag) -> QCoro::Task<std::unique_ptr<int>> {
    co_await runInBackground(p, [&flag] { flag = true; });
    // Named: GCC 12 destroys a capturing lambda temporary in a co_await expression twice.
    auto work = [owned = std::make_unique<int>(7)]() mutable {
      *owned += 1;
      // A captured variable is not moved implicitly on return, and a unique_ptr cannot be copied.
      return std::move(owned);
    };
    co_return co_await runInBackground(p, std::move(work));
  }(pool, ran);
  auto result = QCoro::waitFor(task);
  EXPECT_TRUE(ran);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(*result, 8);
}

TEST(RunInBackgroundTest, ExceptionFromTheWorkReachesTheAwaiter) {
  BackgroundPool pool(1);
  auto task = [](BackgroundPool& p) -> QCoro::Task<std::string> {
    try {
      // The worker stores the exception and await_resume() rethrows it, so the catch runs on the
      // main thread.
      co_await runInBackground(p, []() -> int { throw std::runtime_error("disk gone"); });
    } catch (const std::runtime_error& error) {
      co_return error.what();
    }
    co_return "no exception";
  }(pool);
  EXPECT_EQ(QCoro::waitFor(task), "disk gone");
}

TEST(RunInBackgroundTest, WorkSeesTheTokenCancelledBeforeItStarts) {
  BackgroundPool pool(1);
  CancellationToken token;
  token.cancel();
  auto task = [](BackgroundPool& p, CancellationToken t) -> QCoro::Task<bool> {
    // Cancelling does not keep the work from starting; it runs and reads the flag through a copy
    // that shares the token's state.
    co_return co_await runInBackground(
        p, t, [](const CancellationToken& seen) { return seen.isCancelled(); });
  }(pool, token);
  EXPECT_TRUE(QCoro::waitFor(task));
}

TEST(RunInBackgroundTest, WorkSeesACancelWhileItRuns) {
  BackgroundPool pool(1);
  CancellationToken token;
  std::promise<void> started;
  auto startedFuture = started.get_future();
  std::thread::id callbackThread;

  auto task = [](BackgroundPool& p, CancellationToken t, std::promise<void>& begun,
                 std::thread::id& cancelThread) -> QCoro::Task<bool> {
    co_return co_await runInBackground(p, t, [&](const CancellationToken& seen) {
      std::promise<void> aborted;
      // Declared after `aborted` and so destroyed first: if the callback is still inside
      // set_value() on the cancelling thread, the registration waits for it before the promise
      // goes away.
      auto registration = seen.onCancel([&] {
        cancelThread = std::this_thread::get_id();
        aborted.set_value();
      });
      // Signalled after registering, so the main thread's cancel() finds the callback in place and
      // runs it there.
      begun.set_value();
      aborted.get_future().wait();  // a blocking call that the cancel aborts
      return seen.isCancelled();
    });
  }(pool, token, started, callbackThread);

  startedFuture.wait();  // the work is inside its blocking call
  token.cancel();
  EXPECT_TRUE(QCoro::waitFor(task));
  EXPECT_EQ(callbackThread, std::this_thread::get_id());  // the cancelling thread
}

TEST(RunInBackgroundTest, DestroyedAwaitingFrameDropsTheResult) {
  auto pool = std::make_unique<BackgroundPool>(1);
  std::promise<void> release;
  auto gate = release.get_future().share();
  auto alive = std::make_shared<int>(0);
  std::weak_ptr<int> watch = alive;
  bool resumed = false;

  auto coroutine = [](BackgroundPool& p, std::shared_future<void> g, std::shared_ptr<int> payload,
                      bool& flag) -> test::OwnedCoroutine {
    std::move_only_function<std::shared_ptr<int>()> work = [g, payload = std::move(payload)] {
      g.wait();
      return payload;
    };
    // A bare awaiter with no QCoro task in between, so destroying this frame destroys the awaiter,
    // which clears its handle.
    auto result = co_await detail::BackgroundAwaiter<std::shared_ptr<int>>(p, std::move(work));
    flag = true;
  }(*pool, gate, std::move(alive), resumed);

  coroutine.destroy();  // while the work is still blocked
  // Lets the worker finish and store the payload; the delivery then finds no handle to resume.
  release.set_value();
  finishAndDeliver(pool);
  EXPECT_FALSE(resumed);
  // The work's copy of the payload dies on the worker, the one in the result along with the
  // delivery closure.
  EXPECT_TRUE(watch.expired());  // the dropped result was freed
}

TEST(RunInBackgroundTest, DroppedTaskStillFinishesSafely) {
  // QCoro detaches a dropped task: it resumes and runs to its end with nobody waiting.
  auto pool = std::make_unique<BackgroundPool>(1);
  bool finished = false;
  // The returned task is a temporary, destroyed at the end of this statement while the frame is
  // still suspended.
  [](BackgroundPool& p, bool& flag) -> QCoro::Task<void> {
    co_await runInBackground(p, [] { return 1; });
    flag = true;
  }(*pool, finished);
  finishAndDeliver(pool);
  EXPECT_TRUE(finished);
}

// --- inline pool on the ManualScheduler -------------------------------------------------------

class InlineBackgroundTest : public test::ManualSchedulerTest {
 protected:
  BackgroundPool pool{scheduler};
};

TEST_F(InlineBackgroundTest, WorkWaitsForTheSchedulerAndRunsOnTheMainThread) {
  EXPECT_TRUE(pool.isInline());
  bool ran = false;
  QThread* workThread = nullptr;
  auto task = [](BackgroundPool& p, bool& flag, QThread*& thread) -> QCoro::Task<int> {
    co_return co_await runInBackground(p, [&] {
      flag = true;
      thread = QThread::currentThread();
      return 5;
    });
  }(pool, ran, workThread);

  EXPECT_FALSE(ran);
  EXPECT_FALSE(task.isReady());
  // The work and its delivery are posted as one job, so a single runPending() carries the
  // coroutine to its end.
  EXPECT_EQ(scheduler.pendingCount(), 1u);
  scheduler.runPending();
  EXPECT_TRUE(ran);
  EXPECT_EQ(workThread, QThread::currentThread());
  EXPECT_EQ(test::runUntilDone(task, scheduler), 5);
}

TEST_F(InlineBackgroundTest, CancelledBeforeTheWorkRunsIsVisibleToIt) {
  CancellationToken token;
  auto task = [](BackgroundPool& p, CancellationToken t) -> QCoro::Task<bool> {
    co_return co_await runInBackground(
        p, t, [](const CancellationToken& seen) { return seen.isCancelled(); });
  }(pool, token);
  // Comes after the work was posted but before it runs; the job still runs and reports true.
  token.cancel();
  EXPECT_EQ(test::runUntilDone(task, scheduler), true);
}

TEST_F(InlineBackgroundTest, DestroyedAwaitingFrameDropsTheResult) {
  bool resumed = false;
  auto coroutine = [](BackgroundPool& p, bool& flag) -> test::OwnedCoroutine {
    co_await detail::BackgroundAwaiter<int>(p, [] { return 1; });
    flag = true;
  }(pool, resumed);
  coroutine.destroy();
  // The posted job still runs its work; just the resume is skipped, because the awaiter cleared
  // the handle.
  scheduler.runPending();
  EXPECT_FALSE(resumed);
}

}  // namespace
}  // namespace orvane
