#pragma once

#include <coroutine>
#include <deque>
#include <memory>
#include <utility>

namespace orvane {

// A lock for coroutines of the main thread: the holder may suspend while holding it, and
// waiters are let in one at a time, first come first served. Main thread only.
class AsyncMutex {
  struct Waiter {
    std::coroutine_handle<> handle;
    bool granted = false;
  };

 public:
  // Releases the lock when destroyed. Move-only.
  class Guard {
   public:
    Guard() = default;
    explicit Guard(AsyncMutex* mutex) : mutex_(mutex) {}
    Guard(Guard&& other) noexcept : mutex_(std::exchange(other.mutex_, nullptr)) {}
    Guard& operator=(Guard&&) = delete;
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() {
      if (mutex_ != nullptr) mutex_->unlock();
    }

   private:
    AsyncMutex* mutex_ = nullptr;
  };

  class LockAwaiter {
   public:
    explicit LockAwaiter(AsyncMutex& mutex) : mutex_(&mutex) {}
    // Moved into the coroutine frame before suspending; a moved-from awaiter is inert.
    LockAwaiter(LockAwaiter&& other) noexcept
        : mutex_(std::exchange(other.mutex_, nullptr)), waiter_(std::move(other.waiter_)) {}
    LockAwaiter& operator=(LockAwaiter&&) = delete;
    ~LockAwaiter() {
      // A frame destroyed while waiting leaves the queue.
      if (waiter_ && !waiter_->granted) waiter_->handle = {};
    }

    bool await_ready() {
      if (mutex_->locked_) return false;
      mutex_->locked_ = true;
      return true;
    }
    void await_suspend(std::coroutine_handle<> handle) {
      waiter_ = std::make_shared<Waiter>();
      waiter_->handle = handle;
      mutex_->waiters_.push_back(waiter_);
    }
    Guard await_resume() { return Guard(mutex_); }

   private:
    AsyncMutex* mutex_;
    std::shared_ptr<Waiter> waiter_;
  };

  // co_await mutex.lock() gives the guard once the lock is held.
  LockAwaiter lock() { return LockAwaiter(*this); }

  bool isLocked() const { return locked_; }

 private:
  void unlock() {
    while (!waiters_.empty()) {
      auto next = waiters_.front();
      waiters_.pop_front();
      if (next->handle) {
        // The lock passes on without being released in between.
        next->granted = true;
        next->handle.resume();
        return;
      }
    }
    locked_ = false;
  }

  bool locked_ = false;
  std::deque<std::shared_ptr<Waiter>> waiters_;
};

}  // namespace orvane
