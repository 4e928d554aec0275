#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "event_pump.h"
#include "foundation/scheduler.h"
#include "platform/samples/audio_sample_buffer.h"
#include "platform/samples/media_time.h"
#include "platform/speech/pocketsphinx_speech_service.h"
#include "recording_transcriber_delegate.h"
#include "speech/live_speech_transcriber.h"
#include "spoken_audio.h"
#include "temp_dir.h"

namespace orvane::test {

// A live transcriber on the real recogniser, fed English speech that espeak-ng renders into the
// test's folder. The test makes its transcriber on `service` and `scheduler` and reports to
// `recorder`.
class PocketsphinxTranscriberTest : public TempDirTest {
 protected:
  // Runs the scheduler's posted work and the Qt events that the recogniser's threads send,
  // until `ready`. Virtual time moves only where the test says. The timer only keeps a broken
  // recogniser from hanging the run.
  template <class Ready>
  bool pumpUntil(Ready ready) {
    return pumpEventsUntil(ready, std::chrono::minutes(2), &scheduler);
  }

  // Appends mono `audio` in buffers of 0.1 s stamped with their time, then `silenceSeconds` of
  // silence. The seconds appended.
  static double appendSpeech(LiveSpeechTranscriber& transcriber, const SpokenAudio& audio,
                             double silenceSeconds) {
    const auto chunk = static_cast<size_t>(audio.sampleRate / 10);
    std::vector<float> samples = audio.samples;
    samples.resize(samples.size() + static_cast<size_t>(audio.sampleRate * silenceSeconds), 0.0f);
    for (size_t at = 0; at < samples.size(); at += chunk) {
      platform::AudioSampleBuffer buffer;
      buffer.sampleRate = audio.sampleRate;
      buffer.channelCount = 1;
      buffer.samples.assign(
          samples.begin() + static_cast<std::ptrdiff_t>(at),
          samples.begin() + static_cast<std::ptrdiff_t>(std::min(at + chunk, samples.size())));
      buffer.presentationTime = platform::MediaTime::fromSeconds(at / audio.sampleRate);
      transcriber.append(buffer);
    }
    return samples.size() / audio.sampleRate;
  }

  ManualScheduler scheduler;
  platform::PocketsphinxSpeechService service;
  std::shared_ptr<RecordingTranscriberDelegate> recorder =
      std::make_shared<RecordingTranscriberDelegate>();
};

}  // namespace orvane::test
