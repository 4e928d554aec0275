#pragma once

#include <QCoroTask>
#include <expected>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/audio_capture_error.h"
#include "platform/audio/audio_input_device.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/microphone_session.h"
#include "platform/audio/system_audio_stream.h"
#include "platform/samples/audio_sample_buffer.h"

namespace orvane::platform {

// The sound system as audio capture sees it: the computer's audio outputs, whose sound can be
// recorded, and its microphones.
class AudioCaptureService {
 public:
  virtual ~AudioCaptureService() = default;

  // The outputs that can be recorded, the default output first; empty when there is none.
  // Main thread.
  virtual QCoro::Task<std::expected<std::vector<AudioOutput>, AudioCaptureError>>
  shareableOutputs() = 0;
  // A stream that records `output` in `format` once started; `delegate` hears when it ends by
  // itself. Main thread.
  virtual std::shared_ptr<SystemAudioStream> makeSystemAudioStream(
      const AudioOutput& output, AudioFormat format,
      std::weak_ptr<SystemAudioStreamDelegate> delegate) = 0;

  // Whether this application may record from microphones. Main thread.
  virtual QCoro::Task<bool> requestMicrophoneAccess() = 0;
  // The microphones in the sound server's order; empty when there is none or no server.
  // Blocking; any thread.
  virtual std::vector<AudioInputDevice> inputDevices() = 0;
  // The microphone the user chose as the default input, if there is one. Blocking; any thread.
  virtual std::optional<AudioInputDevice> defaultInputDevice() = 0;
  // A session that records `device`; fails when the device cannot be opened. Blocking; any
  // thread.
  virtual std::expected<std::shared_ptr<MicrophoneSession>, AudioCaptureError>
  makeMicrophoneSession(const AudioInputDevice& device) = 0;
};

}  // namespace orvane::platform
