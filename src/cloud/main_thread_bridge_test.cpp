#include "cloud/main_thread_bridge.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "cloud/blocking_clock.h"
#include "support/application_teardown.h"
#include "support/log_capture.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

QCoro::Task<int> answer(std::atomic<bool>* ranOnMain) {
  *ranOnMain = QThread::currentThread() == QCoreApplication::instance()->thread();
  co_return 42;
}

TEST(MainThreadBridgeTest, RunsTheWorkOnTheMainThreadAndHandsBackItsResult) {
  std::atomic<bool> ranOnMain{false};
  std::atomic<bool> finished{false};
  std::optional<int> result;
  std::thread worker([&] {
    result = callOnMainThread<int>(
        *MainThreadBridge::application(), [&ranOnMain] { return answer(&ranOnMain); },
        CancellationToken());
    finished = true;
  });
  while (!finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  worker.join();
  EXPECT_EQ(result, 42);
  EXPECT_TRUE(ranOnMain);
}

TEST(MainThreadBridgeTest, ACancelledWaitGivesNothing) {
  const CancellationToken cancellation;
  cancellation.cancel();
  std::optional<int> result = 0;
  std::atomic<bool> ranOnMain{false};
  std::thread worker([&] {
    result = callOnMainThread<int>(
        *MainThreadBridge::application(), [&ranOnMain] { return answer(&ranOnMain); },
        cancellation);
  });
  worker.join();  // the main thread was never asked to serve
  EXPECT_FALSE(result.has_value());
  QCoreApplication::processEvents();  // the abandoned work still runs, unobserved
  EXPECT_TRUE(ranOnMain);
}

TEST(MainThreadBridgeTest, OnTheMainThreadItRefusesInsteadOfWaitingForEver) {
  const test::LogCapture log;
  std::atomic<bool> ran{false};
  EXPECT_FALSE(
      callOnMainThread<int>(
          *MainThreadBridge::application(), [&ran] { return answer(&ran); }, CancellationToken())
          .has_value());
  QCoreApplication::processEvents();
  EXPECT_FALSE(ran) << "nothing was posted";
  EXPECT_EQ(log.messages().size(), 1);
}

// Tears down the application while a worker waits for its work, and ends the child process:
// 0 when the wait ended with false and the work never ran.
[[noreturn]] void waitAcrossTheApplicationsEnd() {
  std::atomic<bool> ran{false};
  std::promise<std::optional<int>> result;
  auto waited = result.get_future();
  std::thread([&] {
    result.set_value(callOnMainThread<int>(
        *MainThreadBridge::application(), [&ran] { return answer(&ran); }, CancellationToken()));
  }).detach();
  test::tearDownApplication();  // the work is still queued, or is posted after this
  if (waited.wait_for(60s) != std::future_status::ready) {
    std::fprintf(stderr, "failed: the worker still waits\n");
    std::_Exit(2);  // ends the stuck worker too
  }
  std::_Exit(!waited.get().has_value() && !ran ? 0 : 1);
}

TEST(MainThreadBridgeDeathTest, AWaitEndsWhenTheApplicationGoesAway) {
  // A fresh process that runs only this test: the teardown must not leave other tests behind.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(waitAcrossTheApplicationsEnd(), testing::ExitedWithCode(0), "");
}

TEST(BlockingClockTest, SteadySleepEndsAtCancellation) {
  const auto clock = BlockingClock::steady();
  EXPECT_TRUE(clock->sleep(0ms, CancellationToken()));
  const CancellationToken cancelled;
  cancelled.cancel();
  EXPECT_FALSE(clock->sleep(1h, cancelled));

  const CancellationToken later;
  std::thread canceller([&] { later.cancel(); });
  EXPECT_FALSE(clock->sleep(1h, later));
  canceller.join();
}

}  // namespace
}  // namespace orvane
