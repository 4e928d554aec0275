#pragma once

#include <memory>
#include <optional>

#include "platform/audio/audio_capture_error.h"
#include "platform/samples/audio_sample_buffer.h"

namespace orvane::platform {

class MicrophoneSession;

// Receives what a microphone session records and how it ends.
class MicrophoneSessionDelegate {
 public:
  virtual ~MicrophoneSessionDelegate() = default;
  // One buffer, on the session's own delivery thread, in order. Must return quickly.
  virtual void microphoneSessionDidOutput(MicrophoneSession& session,
                                          const AudioSampleBuffer& buffer) = 0;
  // The running session stopped with an error; `error` when the sound server said why. On a
  // thread of the back-end.
  virtual void microphoneSessionRuntimeError(MicrophoneSession& session,
                                             const std::optional<AudioCaptureError>& error) = 0;
  // The running session lost its device (unplugged, or taken away in the sound settings). On a
  // thread of the back-end.
  virtual void microphoneSessionWasInterrupted(MicrophoneSession& session) = 0;
};

// A recording of one microphone. Blocking calls: use it from one thread at a time, never from
// its own delivery thread. The two failure reports come at most once, and only after the session
// ran.
class MicrophoneSession {
 public:
  virtual ~MicrophoneSession() = default;

  // Float samples at `format`'s rate and channel count, handed to `delegate`. False when the
  // device cannot deliver that format; nothing is changed then.
  virtual bool configure(AudioFormat format, std::weak_ptr<MicrophoneSessionDelegate> delegate) = 0;
  // No report of any kind reaches the delegate after this returns.
  virtual void removeDelegate() = 0;
  // Returns once the recording runs or could not start (see isRunning()).
  virtual void startRunning() = 0;
  virtual void stopRunning() = 0;
  virtual bool isRunning() const = 0;
};

}  // namespace orvane::platform
