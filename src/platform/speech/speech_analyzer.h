#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <expected>
#include <memory>

#include "foundation/async_channel.h"
#include "foundation/buffered_stream.h"
#include "platform/speech/analyzer_input.h"
#include "platform/speech/speech_platform_error.h"
#include "platform/speech/speech_recognition_result.h"

namespace orvane::platform {

// What one transcriber module of an analysis is asked for.
struct SpeechTranscriberModule {
  QString localeIdentifier;  // a supported locale, "en-US"
  bool reportsVolatileResults = true;
  bool reportsAlternatives = false;
  bool reportsConfidence = true;
};

using AnalyzerInputStream = BufferedStream<AnalyzerInput>;
// Results of one module: an error element ends the stream with a failure.
using SpeechResultStream =
    AsyncChannel<std::expected<SpeechRecognitionResult, SpeechPlatformError>>;

// One analysis of a stream of audio by one or more transcriber modules. Made on the main thread,
// driven from it; its result streams are read there. Input is 16-bit, 16 kHz, mono
// (PcmBuffer).
class SpeechAnalyzer {
 public:
  virtual ~SpeechAnalyzer() = default;

  // Loads what the modules need. Must succeed before start().
  virtual QCoro::Task<std::expected<void, SpeechPlatformError>> prepareToAnalyze() = 0;
  // Hint phrases (names, jargon) for the recognition.
  virtual QCoro::Task<std::expected<void, SpeechPlatformError>> setContext(
      QStringList contextualStrings) = 0;
  // Begins reading `input`; returns once the analysis runs. When the input ends, the modules
  // finalise what they heard and end their result streams.
  virtual QCoro::Task<std::expected<void, SpeechPlatformError>> start(
      std::shared_ptr<AnalyzerInputStream> input) = 0;
  // The results of module `index` (in the order the modules were given); the same stream on
  // every call, already finished for an index out of range.
  virtual std::shared_ptr<SpeechResultStream> results(std::size_t index) = 0;
  // Stops reading input at once, drops what is unread and ends every result stream; returns
  // when the analysis has stopped.
  virtual QCoro::Task<void> cancelAndFinishNow() = 0;
};

}  // namespace orvane::platform
