#pragma once

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <expected>
#include <memory>

#include "foundation/cancellation.h"
#include "model/language_option.h"
#include "platform/samples/audio_sample_buffer.h"
#include "speech/live_speech_transcriber_delegate.h"
#include "speech/transcriber_error.h"

namespace orvane {

// Every live recogniser: set the delegate and the hint phrases, start, append audio from the
// capture side, stop. Callers keep transcribers by reference (std::shared_ptr) and tell them
// apart by identity. A transcriber may be started again after a stop.
//
// Threads: append() and setPaused() from any thread (capture queues); everything else on the
// main thread.
class LiveSpeechTranscriber {
 public:
  virtual ~LiveSpeechTranscriber() = default;

  // Held weakly and read at each delivery: clearing it silences all later notifications,
  // also those of work already under way.
  virtual void setDelegate(std::weak_ptr<LiveSpeechTranscriberDelegate> delegate) = 0;
  // Hints (names, jargon) given to the recogniser at the next start.
  virtual void setContextualStrings(QStringList contextualStrings) = 0;

  // Begins recognition in `languages` (priority order; a repeated id counts once); with
  // `reportsAlternatives`, up to three alternatives travel with a final sentence that is a
  // whole recogniser result. Returns once audio may be appended. Fails with a SpeechError, a
  // cancellation (a newer start or a stop overtook it, or `cancellation` fired) or a failure of
  // the recogniser; a failed start leaves the transcriber idle. A running session is torn down
  // completely first. `cancellation` is to be cancelled on the main thread.
  virtual QCoro::Task<std::expected<void, TranscriberError>> start(
      QList<LanguageOption> languages, bool reportsAlternatives,
      CancellationToken cancellation = CancellationToken()) = 0;
  // Never waits for recognition; audio before a start, after a stop or while paused is lost.
  virtual void append(const platform::AudioSampleBuffer& buffer) = 0;
  virtual void setPaused(bool paused) = 0;
  // Begins the teardown and returns; harmless when idle.
  virtual void stop() = 0;
  // Returns once the teardown, the release of speech assets included, is complete.
  virtual QCoro::Task<void> stopAndWait() = 0;
};

}  // namespace orvane
