#pragma once

#include <QString>
#include <cstdint>

#include "model/language_option.h"
#include "speech/recognition_metadata.h"
#include "speech/transcriber_error.h"

namespace orvane {

class LiveSpeechTranscriber;

// Receives what a live transcriber recognises. Called from the transcriber's own work, never
// while it holds a lock: recognitions and result failures on the main thread (from the result
// tasks, which may be after stop() returned), a conversion failure and the backpressure notice
// on the thread that appended the audio. A delegate that touches main-thread state from those
// hops there itself.
class LiveSpeechTranscriberDelegate {
 public:
  virtual ~LiveSpeechTranscriberDelegate() = default;

  // One partial (metadata.isFinal false) or final sentence; `confidence` in 0…1.
  virtual void didRecognize(LiveSpeechTranscriber& transcriber, const QString& text,
                            const LanguageOption& language, double confidence,
                            const RecognitionMetadata& metadata) = 0;
  // Recognition or audio conversion failed; the session stays up, what follows is the
  // delegate's decision.
  virtual void didFail(LiveSpeechTranscriber& transcriber, const TranscriberError& error) = 0;
  // The first time in a session that queued audio had to be dropped.
  virtual void didReportBackpressure(LiveSpeechTranscriber& transcriber,
                                     std::int64_t bufferLimit) = 0;
};

}  // namespace orvane
