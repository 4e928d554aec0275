#pragma once

#include <coroutine>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

namespace orvane {

// A mutex for coroutines, first come first served: acquire() suspends a waiter instead of
// blocking its thread; release() hands the mutex straight to the longest waiter, resuming it on
// the releasing thread.
class SpeechAssetAsyncMutex {
 public:
  class Awaiter {
   public:
    explicit Awaiter(SpeechAssetAsyncMutex* mutex) : mutex_(mutex) {}
    Awaiter(Awaiter&& other) noexcept : mutex_(std::exchange(other.mutex_, nullptr)) {}
    Awaiter& operator=(Awaiter&&) = delete;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> waiting);
    void await_resume() const noexcept {}

   private:
    SpeechAssetAsyncMutex* mutex_;
  };

  SpeechAssetAsyncMutex() = default;
  SpeechAssetAsyncMutex(const SpeechAssetAsyncMutex&) = delete;
  SpeechAssetAsyncMutex& operator=(const SpeechAssetAsyncMutex&) = delete;

  // co_await mutex.acquire(): returns owning the mutex.
  Awaiter acquire() { return Awaiter(this); }
  void release();

  bool isAcquired() const;
  std::size_t waiterCount() const;

 private:
  mutable std::mutex stateLock_;
  bool isAcquired_ = false;
  std::deque<std::coroutine_handle<>> waiters_;
};

}  // namespace orvane
