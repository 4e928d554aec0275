#pragma once

#include <QCoroTask>
#include <expected>
#include <memory>

#include "platform/audio/audio_capture_error.h"
#include "platform/samples/audio_sample_buffer.h"

namespace orvane::platform {

class SystemAudioStream;

// Receives the buffers of a system audio stream.
class SystemAudioStreamOutput {
 public:
  virtual ~SystemAudioStreamOutput() = default;
  // One buffer, on the stream's own delivery thread: one thread per stream, buffers in order.
  // Must return quickly.
  virtual void systemAudioStreamDidOutput(SystemAudioStream& stream,
                                          const AudioSampleBuffer& buffer) = 0;
};

// Learns when a running system audio stream ends by itself.
class SystemAudioStreamDelegate {
 public:
  virtual ~SystemAudioStreamDelegate() = default;
  // At most once per stream, on a thread of the back-end; `error` says why (stoppedByUser when
  // someone ended the recording from the sound settings).
  virtual void systemAudioStreamDidStop(SystemAudioStream& stream,
                                        const AudioCaptureError& error) = 0;
};

// A recording of what one audio output of the computer plays. Made by the capture service, not
// started; compared by identity. Main thread, except removeOutput() (any thread).
class SystemAudioStream {
 public:
  virtual ~SystemAudioStream() = default;

  // Buffers go to `output` once the stream runs.
  virtual std::expected<void, AudioCaptureError> addOutput(
      std::weak_ptr<SystemAudioStreamOutput> output) = 0;
  // No buffer is handed to the output after this returns, except one already being delivered.
  virtual void removeOutput() = 0;
  // Completes once the recording runs, or with why it could not.
  virtual QCoro::Task<std::expected<void, AudioCaptureError>> startCapture() = 0;
  // Completes once the recording has ended; harmless on a stream that never ran.
  virtual QCoro::Task<std::expected<void, AudioCaptureError>> stopCapture() = 0;
};

}  // namespace orvane::platform
