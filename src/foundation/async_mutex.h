#pragma once

#include <coroutine>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>

namespace orvane {

// A lock for coroutines: the holder may suspend while holding it, and a waiter suspends instead
// of blocking its thread. Waiters are let in one at a time, first come first served; the lock
// passes straight to the longest waiter, which resumes on the thread that releases the lock,
// inside that release. Any thread may lock and release.
//   AsyncMutex::Guard guard = co_await mutex.lock();
class AsyncMutex {
 public:
  // Releases the lock when destroyed. Move-only; a default or moved-from guard holds nothing.
  class [[nodiscard]] Guard {
   public:
    Guard() = default;
    Guard(Guard&& other) noexcept : mutex_(std::exchange(other.mutex_, nullptr)) {}
    Guard& operator=(Guard&&) = delete;
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() {
      if (mutex_ != nullptr) mutex_->unlock();
    }

    bool holdsLock() const { return mutex_ != nullptr; }

   private:
    friend class AsyncMutex;
    explicit Guard(AsyncMutex* mutex) : mutex_(mutex) {}

    AsyncMutex* mutex_ = nullptr;
  };

  class LockAwaiter {
   public:
    explicit LockAwaiter(AsyncMutex& mutex) : mutex_(&mutex) {}
    // Moved into the coroutine frame before suspending; a moved-from awaiter is inert.
    LockAwaiter(LockAwaiter&& other) noexcept
        : mutex_(std::exchange(other.mutex_, nullptr)), handle_(other.handle_) {}
    LockAwaiter& operator=(LockAwaiter&&) = delete;
    ~LockAwaiter();

    bool await_ready();
    bool await_suspend(std::coroutine_handle<> handle);
    Guard await_resume() { return Guard(mutex_); }

   private:
    friend class AsyncMutex;

    AsyncMutex* mutex_;
    std::coroutine_handle<> handle_;
    bool enqueued_ = false;  // set before suspending; only the waiting frame reads it
    bool queued_ = false;    // under the mutex's state lock
  };

  AsyncMutex() = default;
  AsyncMutex(const AsyncMutex&) = delete;
  AsyncMutex& operator=(const AsyncMutex&) = delete;

  // co_await mutex.lock() gives the guard once the lock is held.
  LockAwaiter lock() { return LockAwaiter(*this); }

  bool isLocked() const;
  std::size_t waiterCount() const;

 private:
  void unlock();

  mutable std::mutex stateLock_;
  bool locked_ = false;
  // Each waiter lives in its suspended frame; a frame destroyed while waiting takes itself out.
  std::deque<LockAwaiter*> waiters_;
};

}  // namespace orvane
