#pragma once

#include <cstdint>
#include <optional>

#include "capture/capture_failure.h"
#include "platform/samples/audio_sample_buffer.h"

namespace orvane {

class SystemAudioCapture;

// Receives what a system audio capture records and how it ends. Every report carries the
// pipeline generation its stream was started with.
class SystemAudioCaptureDelegate {
 public:
  virtual ~SystemAudioCaptureDelegate() = default;

  // One buffer, synchronously on the capture's sample thread: must be quick and must not wait
  // for the main thread.
  virtual void systemAudioCaptureDidOutput(SystemAudioCapture& capture,
                                           const platform::AudioSampleBuffer& buffer,
                                           std::uint64_t generation) = 0;
  // The running buffer count and the loudness (dBFS) of the 1st and every 8th buffer. Main
  // thread.
  virtual void systemAudioCaptureDidUpdateSampleCount(SystemAudioCapture& capture,
                                                      std::int64_t sampleCount,
                                                      std::optional<float> level,
                                                      std::uint64_t generation) = 0;
  // The stream stopped with an error. Main thread.
  virtual void systemAudioCaptureDidFail(SystemAudioCapture& capture, const CaptureFailure& error,
                                         std::uint64_t generation) = 0;
  // The user ended the recording from the sound settings. Main thread.
  virtual void systemAudioCaptureDidEnd(SystemAudioCapture& capture, std::uint64_t generation) = 0;
};

}  // namespace orvane
