/*
 * Exercises cancellation tokens and their callback registrations, first on one thread and then
 * across threads. Callbacks leave marks in captured locals, and the tests compare those marks
 * after cancel() to see which callbacks ran, how often and in what order. The threaded tests line
 * up their steps with promises and joins instead of sleeps, so a correct token passes under every
 * interleaving.
 */
#include "foundation/cancellation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(CancellationTokenTest, CopiesShareOneFlag) {
  CancellationToken token;
  const CancellationToken copy = token;
  CancellationToken unrelated;
  EXPECT_FALSE(token.isCancelled());
  copy.cancel();
  EXPECT_TRUE(token.isCancelled());
  EXPECT_TRUE(copy.isCancelled());
  EXPECT_FALSE(unrelated.isCancelled());
}

TEST(CancellationTokenTest, CallbacksRunOnceInRegistrationOrder) {
  CancellationToken token;
  std::vector<int> ran;
  auto first = token.onCancel([&] { ran.push_back(1); });
  // Registers through a temporary copy that is gone before cancel(). The callback must still run,
  // because it belongs to the shared state and not to the token object it was added through.
  auto second = CancellationToken(token).onCancel([&] { ran.push_back(2); });
  EXPECT_THAT(ran, IsEmpty());
  token.cancel();
  token.cancel();
  EXPECT_THAT(ran, ElementsAre(1, 2));
}

TEST(CancellationTokenTest, RegisteringAfterCancelRunsAtOnce) {
  CancellationToken token;
  token.cancel();
  int ran = 0;
  auto registration = token.onCancel([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  // A second cancel() shows that the late callback was not also stored for a later run.
  token.cancel();
  EXPECT_EQ(ran, 1);
}

TEST(CancellationTokenTest, DestroyedOrResetRegistrationIsNotCalled) {
  CancellationToken token;
  std::vector<int> ran;
  {
    // Callback 1 is dropped by leaving the scope and callback 2 by an explicit reset(), so
    // cancel() finds only callback 3.
    auto gone = token.onCancel([&] { ran.push_back(1); });
  }
  auto reset = token.onCancel([&] { ran.push_back(2); });
  reset.reset();
  auto kept = token.onCancel([&] { ran.push_back(3); });
  token.cancel();
  EXPECT_THAT(ran, ElementsAre(3));
}

TEST(CancellationTokenTest, MovedRegistrationStaysRegisteredAndAssignmentDropsTheOldOne) {
  CancellationToken token;
  std::vector<int> ran;
  auto original = token.onCancel([&] { ran.push_back(1); });
  CancellationRegistration moved(std::move(original));
  original.reset();  // the moved-from registration owns nothing
  // The assignment first gives up callback 1, which `moved` took over from `original`, and then
  // owns callback 2. That leaves 2 as the only mark after cancel().
  moved = token.onCancel([&] { ran.push_back(2); });
  token.cancel();
  EXPECT_THAT(ran, ElementsAre(2));
}

TEST(CancellationTokenTest, CallbackRunsOnTheCancellingThread) {
  CancellationToken token;
  std::thread::id ranOn;
  auto registration = token.onCancel([&] { ranOn = std::this_thread::get_id(); });
  std::thread canceller([token] { token.cancel(); });
  // Has to be read before join(): a joined thread object no longer stands for a thread and returns
  // the default id.
  const auto cancellerId = canceller.get_id();
  canceller.join();
  EXPECT_EQ(ranOn, cancellerId);
  EXPECT_TRUE(token.isCancelled());
}

TEST(CancellationTokenTest, CallbackMayUseTheTokenBecauseNoLockIsHeld) {
  CancellationToken token;
  std::vector<std::string> ran;
  // Declared before it is filled, so that the callback can capture it by reference and destroy its
  // own registration.
  std::optional<CancellationRegistration> self;
  CancellationRegistration nested;
  self = token.onCancel([&] {
    ran.push_back(token.isCancelled() ? "sees cancelled" : "sees running");
    // The token is already cancelled here, so the nested callback runs inside this onCancel() call
    // and its mark comes second.
    nested = token.onCancel([&] { ran.push_back("nested ran at once"); });
    self.reset();  // unregistering itself must not wait for itself
  });
  token.cancel();
  EXPECT_THAT(ran, ElementsAre("sees cancelled", "nested ran at once"));
}

TEST(CancellationTokenTest, UnregisteringWaitsForTheCallbackRunningOnAnotherThread) {
  CancellationToken token;
  std::promise<void> entered;
  std::promise<void> release;
  auto releaseFuture = release.get_future();
  std::atomic<bool> finished{false};
  auto registration = token.onCancel([&] {
    entered.set_value();
    // Keeps the callback running until the main thread allows it to end, so that reset() can meet
    // it halfway.
    releaseFuture.wait();
    finished = true;
  });

  std::thread canceller([token] { token.cancel(); });
  entered.get_future().wait();  // the callback is running on `canceller`

  std::promise<void> aboutToReset;
  bool finishedWhenResetReturned = false;
  std::thread unregisterer([&] {
    // Signals just before reset(), so the callback may be released before reset() has begun to
    // wait. The final check holds either way, since `finished` is set before the callback returns.
    aboutToReset.set_value();
    registration.reset();
    finishedWhenResetReturned = finished;
  });
  aboutToReset.get_future().wait();
  release.set_value();
  unregisterer.join();
  canceller.join();
  EXPECT_TRUE(finishedWhenResetReturned);
}

TEST(CancellationTokenTest, ConcurrentRegistrationAndCancelRunEveryCallbackExactlyOnce) {
  // A callback registered while another thread cancels runs either in cancel() or at once.
  constexpr int kRegistrations = 200;
  CancellationToken token;
  std::atomic<int> ran{0};
  std::vector<CancellationRegistration> registrations;
  registrations.reserve(kRegistrations);
  std::promise<void> go;
  auto goFuture = go.get_future().share();
  std::thread canceller([token, goFuture] {
    goFuture.wait();
    token.cancel();
  });
  go.set_value();
  for (int i = 0; i < kRegistrations; ++i) {
    // The counter is atomic because the callback may run on either thread: on `canceller` if it
    // was registered in time, otherwise here.
    registrations.push_back(token.onCancel([&] { ++ran; }));
  }
  // The count is complete only after the join, since cancel() may still be running callbacks when
  // the loop ends.
  canceller.join();
  EXPECT_EQ(ran.load(), kRegistrations);
}

}  // namespace
}  // namespace orvane
