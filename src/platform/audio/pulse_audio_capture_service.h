#pragma once

#include <QString>
#include <optional>

#include "platform/audio/audio_capture_service.h"

namespace orvane::platform {

// Audio capture on the PulseAudio server, or on PipeWire's PulseAudio server. The computer's
// audio output is the default sink, recorded through its monitor source; microphones are the
// sources that are not monitors. Every recording has a connection and an event thread of its
// own, which is the thread its buffers arrive on.
//
// The monitor carries everything the output plays, this application's own spoken output
// included: PulseAudio has no way to leave one program's sound out of it.
class PulseAudioCaptureService final : public AudioCaptureService {
 public:
  // `server` as PulseAudio writes it ("unix:/path/to/native"); nothing: the user's own server.
  explicit PulseAudioCaptureService(std::optional<QString> server = std::nullopt);

  QCoro::Task<std::expected<std::vector<AudioOutput>, AudioCaptureError>> shareableOutputs()
      override;
  std::shared_ptr<SystemAudioStream> makeSystemAudioStream(
      const AudioOutput& output, AudioFormat format,
      std::weak_ptr<SystemAudioStreamDelegate> delegate) override;

  // Linux has no microphone permission: always true.
  QCoro::Task<bool> requestMicrophoneAccess() override;
  std::vector<AudioInputDevice> inputDevices() override;
  // The server's default source, unless that is a monitor (a server without microphones names
  // a monitor).
  std::optional<AudioInputDevice> defaultInputDevice() override;
  std::expected<std::shared_ptr<MicrophoneSession>, AudioCaptureError> makeMicrophoneSession(
      const AudioInputDevice& device) override;

 private:
  const std::optional<QString> server_;
};

}  // namespace orvane::platform
