/*
 * Checks that the application's queue brings work from another thread to the main thread in
 * posting order. The closures write plain locals without a lock, because they are meant to run on
 * the thread that reads them.
 */
#include "capture/main_thread_queue.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <mutex>
#include <thread>
#include <vector>

#include "support/event_pump.h"

namespace orvane {
namespace {

TEST(MainThreadQueue, WorkPostedFromAnotherThreadRunsOnTheMainThreadInOrder) {
  const auto queue = MainThreadQueue::application();
  std::vector<int> ran;
  bool allOnMainThread = true;
  std::thread poster([&] {
    for (int i = 0; i < 3; ++i) {
      queue->post([&, i] {
        ran.push_back(i);
        allOnMainThread =
            allOnMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
      });
    }
  });
  // Joined before the check, so all three closures are posted by then and still none has run.
  poster.join();
  EXPECT_TRUE(ran.empty()) << "nothing runs before the main thread turns its event loop";
  ASSERT_TRUE(test::pumpEventsUntil([&] { return ran.size() == 3; }, std::chrono::seconds(5)));
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(allOnMainThread);
}

}  // namespace
}  // namespace orvane
