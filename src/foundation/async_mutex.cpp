/*
 * Hands a lock from coroutine to coroutine in arrival order. An awaiter takes the free lock or
 * queues itself, and unlock() resumes the front waiter while locked_ stays true, so no newcomer
 * can slip in between.
 */
#include "foundation/async_mutex.h"

#include <algorithm>

namespace orvane {

AsyncMutex::LockAwaiter::~LockAwaiter() {
  if (mutex_ == nullptr || !enqueued_) return;
  std::lock_guard lock(mutex_->stateLock_);
  // False once unlock() has taken this awaiter out; the search would then find nothing, and
  // erasing the end iterator is undefined.
  if (!queued_) return;
  auto& waiters = mutex_->waiters_;
  waiters.erase(std::find(waiters.begin(), waiters.end(), this));
}

bool AsyncMutex::LockAwaiter::await_ready() {
  std::lock_guard lock(mutex_->stateLock_);
  if (mutex_->locked_) return false;
  mutex_->locked_ = true;
  return true;
}

bool AsyncMutex::LockAwaiter::await_suspend(std::coroutine_handle<> handle) {
  std::lock_guard lock(mutex_->stateLock_);
  if (!mutex_->locked_) {
    // Released since await_ready(): take it without suspending.
    mutex_->locked_ = true;
    return false;
  }
  handle_ = handle;
  enqueued_ = true;
  queued_ = true;
  mutex_->waiters_.push_back(this);
  return true;
}

bool AsyncMutex::isLocked() const {
  std::lock_guard lock(stateLock_);
  return locked_;
}

std::size_t AsyncMutex::waiterCount() const {
  std::lock_guard lock(stateLock_);
  return waiters_.size();
}

void AsyncMutex::unlock() {
  std::coroutine_handle<> next;
  {
    std::lock_guard lock(stateLock_);
    if (waiters_.empty()) {
      locked_ = false;
      return;
    }
    LockAwaiter* waiter = waiters_.front();
    waiters_.pop_front();
    waiter->queued_ = false;
    // Copied out so that the resume happens after stateLock_ is released, since the resumed
    // coroutine may call unlock() before it returns here.
    next = waiter->handle_;
  }
  // The lock passes on without being released in between.
  next.resume();
}

}  // namespace orvane
