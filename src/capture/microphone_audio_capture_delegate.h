#pragma once

#include <cstdint>
#include <optional>

#include "capture/capture_failure.h"
#include "platform/samples/audio_sample_buffer.h"

namespace orvane {

class MicrophoneAudioCapture;

// Receives what a microphone capture records and how it ends, each report with the generation
// the capture was started with. Called directly on the thread of the event; a delegate that
// needs the main thread hops there itself.
class MicrophoneAudioCaptureDelegate {
 public:
  virtual ~MicrophoneAudioCaptureDelegate() = default;

  // One buffer, synchronously on the capture's sample thread.
  virtual void microphoneAudioCaptureDidOutput(MicrophoneAudioCapture& capture,
                                               const platform::AudioSampleBuffer& buffer,
                                               std::uint64_t generation) = 0;
  // The running buffer count and the loudness (dBFS) of the 1st and every 8th buffer, right
  // after that buffer's output report, on the same thread.
  virtual void microphoneAudioCaptureDidUpdateSampleCount(MicrophoneAudioCapture& capture,
                                                          std::int64_t sampleCount,
                                                          std::optional<float> level,
                                                          std::uint64_t generation) = 0;
  // The running session stopped by itself: interrupted, or a runtime error. On a thread of the
  // sound system.
  virtual void microphoneAudioCaptureDidStop(MicrophoneAudioCapture& capture,
                                             const CaptureFailure& error,
                                             std::uint64_t generation) = 0;
};

}  // namespace orvane
