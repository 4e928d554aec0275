/*
 * Keeps an ownership flag and a line of suspended coroutines behind a briefly held std::mutex. A
 * coroutine takes the flag or joins the line, and a release wakes the one in front.
 */
#include "speech/speech_asset_async_mutex.h"

#include <utility>

namespace orvane {

bool SpeechAssetAsyncMutex::Awaiter::await_suspend(std::coroutine_handle<> waiting) {
  std::lock_guard lock(mutex_->stateLock_);
  if (!mutex_->isAcquired_) {
    mutex_->isAcquired_ = true;
    return false;
  }
  mutex_->waiters_.push_back(waiting);
  return true;
}

void SpeechAssetAsyncMutex::release() {
  // Resumed after stateLock_ is dropped, because the coroutine may call release() on this same
  // thread.
  std::coroutine_handle<> next;
  {
    std::lock_guard lock(stateLock_);
    if (waiters_.empty()) {
      isAcquired_ = false;
      return;
    }
    next = waiters_.front();
    waiters_.pop_front();
  }
  next.resume();  // it owns the mutex now: isAcquired stays set across the hand-over
}

bool SpeechAssetAsyncMutex::isAcquired() const {
  std::lock_guard lock(stateLock_);
  return isAcquired_;
}

std::size_t SpeechAssetAsyncMutex::waiterCount() const {
  std::lock_guard lock(stateLock_);
  return waiters_.size();
}

}  // namespace orvane
