/*
 * Words cancellations and recogniser failures with this module's own texts, and leaves the other
 * error types to the inherited describe.
 */
#include "speech/transcriber_error.h"

#include "speech/speech_texts.h"

namespace orvane {

QString TranscriberError::localizedDescription() const {
  return describe(
      [](const Cancellation&) { return UIText::speechRecognitionCancelled(); },
      [](const platform::SpeechPlatformError& error) {
        return UIText::speechRecognitionFailed(UIText::speechRecognitionFailureReason(error));
      });
}

}  // namespace orvane
