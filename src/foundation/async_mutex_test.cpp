/*
 * Checks that an AsyncMutex lets one coroutine at a time past its lock, queues the rest in arrival
 * order and passes the lock on when a guard is destroyed. The helper coroutines either keep the
 * guard in their frame, so the end of the body gives it back, or move it into a deque of the test,
 * which then picks the moment of release with releaseOldest(). A release resumes the next waiter
 * before it returns, so flags and counts can be checked right after it. The later tests spread
 * waiting and releasing over several threads.
 */
#include "foundation/async_mutex.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <atomic>
#include <deque>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "support/owned_coroutine.h"

namespace orvane {
namespace {

using test::OwnedCoroutine;

// Destroys the oldest guard outside the deque: the waiter it wakes may add its own.
void releaseOldest(std::deque<AsyncMutex::Guard>& held) {
  AsyncMutex::Guard oldest = std::move(held.front());
  // Pops just the emptied guard; `oldest` gives the lock back on return, once the deque is
  // consistent again.
  held.pop_front();
}

// Holds the lock until the end of the frame, noting when it got it.
OwnedCoroutine holdToTheEnd(AsyncMutex* mutex, bool* entered) {
  // The guard dies with the body's locals, so a coroutine that is done() has also given the lock
  // back.
  AsyncMutex::Guard guard = co_await mutex->lock();
  *entered = true;
}

// Keeps the lock in `held` after noting that it got it.
OwnedCoroutine lockInto(AsyncMutex* mutex, std::deque<AsyncMutex::Guard>* held, bool* entered) {
  AsyncMutex::Guard guard = co_await mutex->lock();
  *entered = true;
  // The frame's own guard is now empty, so ending the coroutine releases nothing.
  held->push_back(std::move(guard));
}

OwnedCoroutine noteResumingThread(AsyncMutex* mutex, std::thread::id* resumedOn) {
  AsyncMutex::Guard guard = co_await mutex->lock();
  *resumedOn = std::this_thread::get_id();
}

TEST(AsyncMutexTest, AnUncontendedLockIsTakenAtOnceAndGivenBackByItsGuard) {
  AsyncMutex mutex;
  std::deque<AsyncMutex::Guard> held;
  bool entered = false;
  OwnedCoroutine first = lockInto(&mutex, &held, &entered);
  EXPECT_TRUE(first.done());
  EXPECT_TRUE(entered);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_TRUE(held.front().holdsLock());
  EXPECT_TRUE(mutex.isLocked());
  EXPECT_EQ(mutex.waiterCount(), 0u);

  releaseOldest(held);
  EXPECT_FALSE(mutex.isLocked());

  bool again = false;
  OwnedCoroutine second = holdToTheEnd(&mutex, &again);
  EXPECT_TRUE(second.done());
  EXPECT_TRUE(again);
  EXPECT_FALSE(mutex.isLocked());
}

TEST(AsyncMutexTest, AMovedGuardReleasesOnce) {
  AsyncMutex mutex;
  std::deque<AsyncMutex::Guard> held;
  bool entered = false;
  OwnedCoroutine holder = lockInto(&mutex, &held, &entered);
  ASSERT_EQ(held.size(), 1u);
  {
    AsyncMutex::Guard moved = std::move(held.front());
    EXPECT_FALSE(held.front().holdsLock());
    EXPECT_TRUE(moved.holdsLock());
    held.pop_front();  // the moved-from guard gives nothing back
    EXPECT_TRUE(mutex.isLocked());
  }
  EXPECT_FALSE(mutex.isLocked());
}

TEST(AsyncMutexTest, HandsOverToTheLongestWaiter) {
  AsyncMutex mutex;
  std::vector<int> order;
  std::deque<AsyncMutex::Guard> held;
  // The coroutines reach the captures through this lambda object, so it has to outlive them; being
  // declared later, they are destroyed first.
  auto take = [&](int who) -> QCoro::Task<void> {
    AsyncMutex::Guard guard = co_await mutex.lock();
    order.push_back(who);
    held.push_back(std::move(guard));
  };
  auto a = take(1);
  auto b = take(2);
  auto c = take(3);
  EXPECT_EQ(order, std::vector{1});
  EXPECT_EQ(mutex.waiterCount(), 2u);
  // Coroutine 2 resumes inside this call and adds its guard to the emptied deque. The next call
  // releases that guard and wakes 3; the last one finds no waiter and frees the lock.
  releaseOldest(held);
  EXPECT_EQ(order, (std::vector{1, 2}));
  EXPECT_TRUE(mutex.isLocked());
  releaseOldest(held);
  releaseOldest(held);
  EXPECT_EQ(order, (std::vector{1, 2, 3}));
  EXPECT_FALSE(mutex.isLocked());
}

TEST(AsyncMutexTest, AFrameDestroyedWhileWaitingLeavesTheQueue) {
  AsyncMutex mutex;
  std::deque<AsyncMutex::Guard> held;
  bool holderEntered = false;
  OwnedCoroutine holder = lockInto(&mutex, &held, &holderEntered);
  bool goneEntered = false;
  bool nextEntered = false;
  OwnedCoroutine gone = holdToTheEnd(&mutex, &goneEntered);
  OwnedCoroutine next = holdToTheEnd(&mutex, &nextEntered);
  EXPECT_EQ(mutex.waiterCount(), 2u);

  gone.destroy();
  EXPECT_EQ(mutex.waiterCount(), 1u);

  // With `gone` out of the queue the lock goes to `next`, which runs to its end in here and gives
  // it back.
  releaseOldest(held);
  EXPECT_FALSE(goneEntered);
  EXPECT_TRUE(nextEntered);
  EXPECT_TRUE(next.done());
  EXPECT_FALSE(mutex.isLocked());
}

TEST(AsyncMutexTest, ALockWhoseOnlyWaiterWasDestroyedIsFreeAgain) {
  AsyncMutex mutex;
  std::deque<AsyncMutex::Guard> held;
  bool holderEntered = false;
  OwnedCoroutine holder = lockInto(&mutex, &held, &holderEntered);
  bool goneEntered = false;
  OwnedCoroutine gone = holdToTheEnd(&mutex, &goneEntered);
  gone.destroy();
  EXPECT_EQ(mutex.waiterCount(), 0u);

  releaseOldest(held);
  EXPECT_FALSE(goneEntered);
  EXPECT_FALSE(mutex.isLocked());

  bool laterEntered = false;
  OwnedCoroutine later = holdToTheEnd(&mutex, &laterEntered);
  EXPECT_TRUE(later.done());
  EXPECT_TRUE(laterEntered);
}

TEST(AsyncMutexTest, AWaiterResumesOnTheThreadThatReleases) {
  AsyncMutex mutex;
  std::deque<AsyncMutex::Guard> held;
  bool holderEntered = false;
  OwnedCoroutine holder = lockInto(&mutex, &held, &holderEntered);

  // A waiter from another thread, released here.
  std::thread::id firstResumedOn;
  std::optional<OwnedCoroutine> first;
  // After join() the coroutine is known to be queued, and it stays queued although the thread that
  // started it has ended.
  std::thread([&] { first.emplace(noteResumingThread(&mutex, &firstResumedOn)); }).join();
  EXPECT_EQ(mutex.waiterCount(), 1u);
  EXPECT_FALSE(first->done());
  releaseOldest(held);
  EXPECT_TRUE(first->done());
  EXPECT_EQ(firstResumedOn, std::this_thread::get_id());
  EXPECT_FALSE(mutex.isLocked());

  // A waiter from this thread, released by another.
  OwnedCoroutine secondHolder = lockInto(&mutex, &held, &holderEntered);
  std::thread::id secondResumedOn;
  OwnedCoroutine second = noteResumingThread(&mutex, &secondResumedOn);
  EXPECT_FALSE(second.done());
  AsyncMutex::Guard guard = std::move(held.front());
  held.pop_front();
  std::thread::id releaser;
  std::thread([&releaser, guard = std::move(guard)]() mutable {
    releaser = std::this_thread::get_id();
    // Moved into a local so that the release, and the waiter it resumes, run on this thread after
    // `releaser` is set.
    AsyncMutex::Guard released = std::move(guard);
  }).join();
  EXPECT_TRUE(second.done());
  EXPECT_EQ(secondResumedOn, releaser);
  EXPECT_NE(secondResumedOn, std::this_thread::get_id());
  EXPECT_FALSE(mutex.isLocked());
}

// The two atomics can record holders that run at the same time; the plain counter relies on the
// lock alone.
struct Tally {
  std::atomic<bool> inside = false;
  std::atomic<int> overlaps = 0;
  int entries = 0;  // guarded by the mutex under test
};

OwnedCoroutine countOnce(AsyncMutex* mutex, Tally* tally) {
  AsyncMutex::Guard guard = co_await mutex->lock();
  // exchange() returns the earlier value: true means that another holder has not left yet.
  if (tally->inside.exchange(true)) ++tally->overlaps;
  ++tally->entries;
  // Cleared while the guard is still held: the next holder resumes during the release and would
  // otherwise count an overlap.
  tally->inside = false;
}

TEST(AsyncMutexTest, ThreadsTakeTurnsOneHolderAtATime) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 200;
  AsyncMutex mutex;
  Tally tally;
  std::vector<std::vector<OwnedCoroutine>> frames(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // frames[t] is bound when the thread is created, not read later while t changes. Each thread
    // fills its own vector, so the pushes need no lock.
    threads.emplace_back([&mutex, &tally, &mine = frames[t]] {
      for (int round = 0; round < kRounds; ++round) mine.push_back(countOnce(&mutex, &tally));
    });
  }
  for (std::thread& thread : threads) thread.join();

  // Every holder hands over before its release returns, so nobody is left waiting.
  for (const auto& mine : frames) {
    for (const OwnedCoroutine& frame : mine) EXPECT_TRUE(frame.done());
  }
  EXPECT_EQ(tally.entries, kThreads * kRounds);
  EXPECT_EQ(tally.overlaps, 0);
  EXPECT_FALSE(mutex.isLocked());
  EXPECT_EQ(mutex.waiterCount(), 0u);
}

}  // namespace
}  // namespace orvane
