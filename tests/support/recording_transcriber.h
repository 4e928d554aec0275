#pragma once

#include <mutex>
#include <vector>

#include "speech/live_speech_transcriber.h"

namespace orvane::test {

// A transcriber that only keeps the buffers appended to it; append() from any thread.
class RecordingTranscriber final : public LiveSpeechTranscriber {
 public:
  void setDelegate(std::weak_ptr<LiveSpeechTranscriberDelegate>) override {}
  void setContextualStrings(QStringList) override {}
  QCoro::Task<std::expected<void, TranscriberError>> start(QList<LanguageOption>, bool,
                                                           CancellationToken) override {
    co_return std::expected<void, TranscriberError>{};
  }
  void append(const platform::AudioSampleBuffer& buffer) override {
    const std::scoped_lock lock(mutex_);
    appended_.push_back(buffer);
  }
  void setPaused(bool) override {}
  void stop() override {}
  QCoro::Task<void> stopAndWait() override { co_return; }

  // The first sample of every appended buffer, in order: enough to tell buffers apart.
  std::vector<float> appendedFirstSamples() const {
    const std::scoped_lock lock(mutex_);
    std::vector<float> firsts;
    for (const auto& buffer : appended_) {
      firsts.push_back(buffer.samples.empty() ? 0.0f : buffer.samples.front());
    }
    return firsts;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<platform::AudioSampleBuffer> appended_;
};

// A one-sample buffer whose sample tells it apart.
inline platform::AudioSampleBuffer markedBuffer(float mark) {
  platform::AudioSampleBuffer buffer;
  buffer.samples = {mark};
  return buffer;
}

}  // namespace orvane::test
