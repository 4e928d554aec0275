#include "foundation/main_thread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "support/application_teardown.h"
#include "support/event_pump.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

TEST(MainThreadTest, WorkPostedFromAnotherThreadRunsOnTheMainThreadInOrder) {
  std::vector<int> ran;
  bool allOnMainThread = true;
  std::thread poster([&] {
    for (int i = 0; i < 5; ++i) {
      postToMainThread([&, i] {
        ran.push_back(i);
        allOnMainThread = allOnMainThread && QThread::currentThread() == qApp->thread();
      });
    }
  });
  poster.join();
  EXPECT_TRUE(ran.empty()) << "nothing runs before the main thread turns its event loop";
  ASSERT_TRUE(test::pumpEventsUntil([&] { return ran.size() == 5; }, 5s));
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(allOnMainThread);
}

TEST(MainThreadTest, WorkPostedOnTheMainThreadWaitsForTheEventLoop) {
  bool ran = false;
  postToMainThread([&ran] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_TRUE(test::pumpEventsUntil([&] { return ran; }, 5s));
}

TEST(MainThreadTest, KnowsWhichThreadIsTheMainThread) {
  EXPECT_TRUE(isMainThread());
  bool onWorker = true;
  std::thread([&onWorker] { onWorker = isMainThread(); }).join();
  EXPECT_FALSE(onWorker);
}

// --- teardown, in a child process of its own ----------------------------------------------------

// Work whose run or destruction the child can see.
struct Probe {
  std::atomic<int> runs = 0;
  std::weak_ptr<int> captures;

  std::function<void()> work() {
    auto owned = std::make_shared<int>(0);
    captures = owned;
    return [this, owned] { ++runs; };
  }
  // Destroyed without having run, not merely left pending for an event loop that will not come.
  bool droppedUnrun() const { return runs == 0 && captures.expired(); }
};

Probe gQueuedBefore;
Probe gPostedDuringTeardown;

// Qt calls post routines newest first: this one runs as the teardown begins.
void postDuringTeardown() { postToMainThread(gPostedDuringTeardown.work()); }

int check(bool holds, const char* what) {
  if (holds) return 0;
  std::fprintf(stderr, "failed: %s\n", what);
  return 1;
}

// Tears down the application, so the child must end here without returning.
[[noreturn]] void postAcrossTheApplicationsEnd() {
  std::thread([] { postToMainThread(gQueuedBefore.work()); }).join();
  qAddPostRoutine(postDuringTeardown);
  test::tearDownApplication();

  Probe fromMain;
  postToMainThread(fromMain.work());
  Probe fromWorker;
  bool workerIsMain = true;
  std::thread([&] {
    postToMainThread(fromWorker.work());
    workerIsMain = isMainThread();
  }).join();
  int failures = 0;
  failures += check(gQueuedBefore.droppedUnrun(), "work queued before the teardown");
  failures += check(gPostedDuringTeardown.droppedUnrun(), "work posted during the teardown");
  failures += check(fromMain.droppedUnrun(), "work posted on the main thread afterwards");
  failures += check(fromWorker.droppedUnrun(), "work posted on a worker afterwards");
  failures += check(!isMainThread(), "no main thread without an application");
  failures += check(!workerIsMain, "a worker is no main thread");
  std::_Exit(failures);
}

TEST(MainThreadDeathTest, WorkIsDroppedUnrunOnceTheApplicationGoesAway) {
  // A fresh process that runs only this test: the teardown must not leave other tests behind.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(postAcrossTheApplicationsEnd(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvane
