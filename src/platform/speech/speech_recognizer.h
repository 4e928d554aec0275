#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/speech/speech_platform_error.h"
#include "platform/speech/speech_recognition_request.h"

namespace orvane::platform {

// One recognised word (or other unit) of a transcription, timed from the start of the request's
// audio in seconds.
struct TranscriptionSegment {
  QString substring;
  double timestamp = 0;
  double duration = 0;
  // 0…1; 0 when the recogniser gives none (always so in partial results).
  float confidence = 0;

  bool operator==(const TranscriptionSegment&) const = default;
};

struct Transcription {
  QString formattedString;
  std::vector<TranscriptionSegment> segments;

  bool operator==(const Transcription&) const = default;
};

// What a recognition task heard so far of its whole request: a partial result is replaced by the
// next one; the final one ends the task.
struct SpeechRecognitionTaskResult {
  Transcription bestTranscription;
  bool isFinal = false;

  bool operator==(const SpeechRecognitionTaskResult&) const = default;
};

// Called with a result, or with an error that ends the task (never both).
using SpeechRecognitionResultHandler = std::function<void(
    std::optional<SpeechRecognitionTaskResult> result, std::optional<SpeechPlatformError> error)>;

// The recognition of one request. Main thread.
class SpeechRecognitionTask {
 public:
  virtual ~SpeechRecognitionTask() = default;
  // Stops recognising at once; the handler is not called again.
  virtual void cancel() = 0;
  virtual bool isCancelled() const = 0;
};

// The request-based recogniser of one locale: each request's audio becomes a series of partial
// results and a final one with timed, scored segments, or an error. Made on the main thread;
// handlers are called there, one at a time and in order, never from within recognitionTask().
class SpeechRecognizer {
 public:
  virtual ~SpeechRecognizer() = default;

  virtual QString localeIdentifier() const = 0;
  // A model for the locale is at hand.
  virtual bool isAvailable() const = 0;
  virtual bool supportsOnDeviceRecognition() const = 0;

  // Begins recognising `request`. The task keeps itself going after the caller lets go of it,
  // until its final result or error, or a cancel(). An unavailable recogniser answers with an
  // error.
  virtual std::shared_ptr<SpeechRecognitionTask> recognitionTask(
      std::shared_ptr<SpeechAudioBufferRecognitionRequest> request,
      SpeechRecognitionResultHandler handler) = 0;
};

}  // namespace orvane::platform
