#pragma once

#include <memory>

#include "capture/main_thread_queue.h"
#include "capture/microphone_audio_capture.h"
#include "capture/system_audio_capture.h"
#include "foundation/scheduler.h"
#include "session/own_voice_channel.h"
#include "speech/live_speech_transcriber_factory.h"

namespace orvane {

class BackgroundPool;
class UserDefaults;

namespace platform {
class AudioCaptureService;
}

// The three captures of a live session, all on one sound server: the computer's audio, the
// microphone, and the own-voice channel with a microphone and a transcriber of its own.
struct LiveCaptures {
  struct Services {
    platform::AudioCaptureService& audio;
    std::shared_ptr<MainThreadQueue> mainThread;
    Scheduler& scheduler;
    LiveSpeechTranscriberFactory& transcriberFactory;
    // Where the ask-once record of the capture permission is kept.
    UserDefaults& standardDefaults;
    // The microphone sessions' queue; none: their own.
    std::shared_ptr<BackgroundPool> sessionQueue = nullptr;
  };

  std::shared_ptr<SystemAudioCapture> systemAudio;
  std::shared_ptr<MicrophoneAudioCapture> microphone;
  std::shared_ptr<OwnVoiceChannel> ownVoice;

  // The factory must outlive the own-voice channel.
  static LiveCaptures make(const Services& services);
};

}  // namespace orvane
