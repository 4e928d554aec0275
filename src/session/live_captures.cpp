/*
 * Builds the three captures of a live session on one audio service and one main-thread queue. The
 * own-voice channel gets no microphone from here: it creates its own from the same service and
 * session queue.
 */
#include "session/live_captures.h"

#include "capture/capture_access_policy.h"

namespace orvane {

LiveCaptures LiveCaptures::make(const Services& services) {
  // The lambda below outlives this call, and `services` may be a temporary, so it captures a
  // pointer to the factory itself and not the struct.
  LiveSpeechTranscriberFactory* factory = &services.transcriberFactory;
  return {
      .systemAudio =
          SystemAudioCapture::create({.service = services.audio,
                                      .mainThread = services.mainThread,
                                      .captureAccessPolicy = std::make_shared<CaptureAccessPolicy>(
                                          CaptureAccessRequestStore(services.standardDefaults))}),
      .microphone = MicrophoneAudioCapture::create({.service = services.audio,
                                                    .mainThread = services.mainThread,
                                                    .sessionQueue = services.sessionQueue}),
      .ownVoice = OwnVoiceChannel::create(
          {.service = services.audio,
           .mainThread = services.mainThread,
           .scheduler = services.scheduler,
           .makeTranscriber = [factory] { return factory->makeLiveSpeechTranscriber(); },
           .sessionQueue = services.sessionQueue}),
  };
}

}  // namespace orvane
