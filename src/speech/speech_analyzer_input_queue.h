#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "foundation/buffered_stream.h"

namespace orvane {

// Hands inputs from the capture side to the analyzer. Holds at most `bufferLimit` of them and
// keeps the newest when the analyzer falls behind; the first loss is reported once. Producers
// may be on any thread.
template <class Element>
class SpeechAnalyzerInputQueue {
 public:
  enum class YieldOutcome { enqueued, dropped, finished };
  using Stream = BufferedStream<Element>;

  // `bufferLimit` must be at least 1. `onBackpressure` is called with the limit, outside the
  // queue's lock, on the thread whose input displaced another.
  SpeechAnalyzerInputQueue(std::int64_t bufferLimit,
                           std::function<void(std::int64_t)> onBackpressure)
      : stream_(std::make_shared<Stream>(static_cast<std::size_t>(bufferLimit))),
        bufferLimit_(bufferLimit),
        onBackpressure_(std::move(onBackpressure)) {}

  SpeechAnalyzerInputQueue(const SpeechAnalyzerInputQueue&) = delete;
  SpeechAnalyzerInputQueue& operator=(const SpeechAnalyzerInputQueue&) = delete;

  // What the analyzer reads.
  const std::shared_ptr<Stream>& stream() const { return stream_; }
  std::int64_t bufferLimit() const { return bufferLimit_; }

  YieldOutcome yield(Element element) {
    {
      std::lock_guard lock(lock_);
      if (isFinished_) return YieldOutcome::finished;
    }
    switch (stream_->yield(std::move(element))) {
      case Stream::YieldResult::enqueued:
        return YieldOutcome::enqueued;
      case Stream::YieldResult::dropped: {
        bool report = false;
        {
          std::lock_guard lock(lock_);
          if (!isFinished_ && !didReportBackpressure_) {
            didReportBackpressure_ = true;
            report = true;
          }
        }
        if (report && onBackpressure_) onBackpressure_(bufferLimit_);
        return YieldOutcome::dropped;
      }
      case Stream::YieldResult::terminated:
        break;
    }
    std::lock_guard lock(lock_);
    isFinished_ = true;
    return YieldOutcome::finished;
  }

  // The analyzer reads what is buffered, then the end. Idempotent.
  void finish() {
    bool wasFinished = false;
    {
      std::lock_guard lock(lock_);
      wasFinished = isFinished_;
      isFinished_ = true;
    }
    if (!wasFinished) stream_->finish();
  }

 private:
  std::shared_ptr<Stream> stream_;
  const std::int64_t bufferLimit_;
  const std::function<void(std::int64_t)> onBackpressure_;
  std::mutex lock_;
  bool isFinished_ = false;
  bool didReportBackpressure_ = false;
};

}  // namespace orvane
