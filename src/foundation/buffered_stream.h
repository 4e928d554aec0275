#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace orvane {

// A stream of elements from producers on any thread to one consumer, buffering at most `limit`
// elements and keeping the newest: when full, a new element displaces the oldest one. The
// producer ends it with finish(); the consumer reads what is buffered, then the end. The
// consumer may give up with terminate(), which drops what is buffered and refuses the rest.
template <class T>
class BufferedStream {
 public:
  enum class YieldResult { enqueued, dropped, terminated };

  explicit BufferedStream(std::size_t limit) : limit_(limit < 1 ? 1 : limit) {}
  BufferedStream(const BufferedStream&) = delete;
  BufferedStream& operator=(const BufferedStream&) = delete;

  std::size_t limit() const { return limit_; }

  // `dropped`: the element was buffered and the oldest one was lost to make room.
  YieldResult yield(T element) {
    std::optional<T> displaced;  // destroyed after the lock is released
    {
      std::lock_guard lock(mutex_);
      if (finished_ || terminated_) return YieldResult::terminated;
      if (buffer_.size() >= limit_) {
        displaced.emplace(std::move(buffer_.front()));
        buffer_.pop_front();
      }
      buffer_.push_back(std::move(element));
    }
    available_.notify_one();
    return displaced ? YieldResult::dropped : YieldResult::enqueued;
  }

  // Idempotent.
  void finish() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    available_.notify_all();
  }

  // Consumer side: the next element, waiting for one; nothing at the end of the stream.
  std::optional<T> next() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [this] { return !buffer_.empty() || finished_ || terminated_; });
    return takeLocked();
  }

  // Consumer side, without waiting: nothing when no element is buffered.
  std::optional<T> tryNext() {
    std::lock_guard lock(mutex_);
    return takeLocked();
  }

  void terminate() {
    std::deque<T> dropped;
    {
      std::lock_guard lock(mutex_);
      terminated_ = true;
      dropped.swap(buffer_);
    }
    available_.notify_all();
  }

  // Finished or terminated, and nothing left to read.
  bool isAtEnd() const {
    std::lock_guard lock(mutex_);
    return (finished_ || terminated_) && buffer_.empty();
  }

  std::size_t bufferedCount() const {
    std::lock_guard lock(mutex_);
    return buffer_.size();
  }

 private:
  std::optional<T> takeLocked() {
    if (terminated_ || buffer_.empty()) return std::nullopt;
    std::optional<T> element(std::move(buffer_.front()));
    buffer_.pop_front();
    return element;
  }

  const std::size_t limit_;
  mutable std::mutex mutex_;
  std::condition_variable available_;
  std::deque<T> buffer_;
  bool finished_ = false;
  bool terminated_ = false;
};

}  // namespace orvane
