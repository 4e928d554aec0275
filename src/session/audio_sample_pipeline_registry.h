#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/samples/audio_sample_buffer.h"
#include "speech/live_speech_transcriber.h"

namespace orvane {

// Hands the capture queues' audio buffers to the current transcriber. The capture threads and the
// main thread meet here, so the pipeline is only touched under the lock. Made once by the store
// and never replaced.
class AudioSamplePipelineRegistry {
 public:
  struct Pipeline {
    std::uint64_t generation = 0;  // the pipeline generation of the capture that feeds it
    std::shared_ptr<LiveSpeechTranscriber> transcriber;
  };

  AudioSamplePipelineRegistry() = default;
  AudioSamplePipelineRegistry(const AudioSamplePipelineRegistry&) = delete;
  AudioSamplePipelineRegistry& operator=(const AudioSamplePipelineRegistry&) = delete;

  void attach(std::uint64_t generation, std::shared_ptr<LiveSpeechTranscriber> transcriber) {
    const std::scoped_lock lock(mutex_);
    pipeline_ = Pipeline{.generation = generation, .transcriber = std::move(transcriber)};
  }

  // From here on no buffer reaches the transcriber.
  void detach() {
    const std::scoped_lock lock(mutex_);
    pipeline_.reset();
  }

  // Capture threads. Only a buffer of the attached generation reaches the transcriber; the rest
  // are dropped. The append runs under the lock, so once detach() has returned no buffer reaches
  // the old transcriber.
  void append(const platform::AudioSampleBuffer& buffer, std::uint64_t generation) {
    const std::scoped_lock lock(mutex_);
    if (pipeline_ && pipeline_->generation == generation && pipeline_->transcriber) {
      pipeline_->transcriber->append(buffer);
    }
  }

  // None while no pipeline is attached.
  std::optional<std::uint64_t> attachedGeneration() const {
    const std::scoped_lock lock(mutex_);
    if (!pipeline_) return std::nullopt;
    return pipeline_->generation;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<Pipeline> pipeline_;
};

}  // namespace orvane
