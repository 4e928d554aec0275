#include "cloud/main_thread_bridge.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <thread>

#include "cloud/blocking_clock.h"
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
