#include "speech/transcriber_error.h"

#include "speech/speech_texts.h"

namespace orvane {

QString TranscriberError::localizedDescription() const {
  struct Describe {
    QString operator()(const Cancellation&) const { return UIText::speechRecognitionCancelled(); }
    QString operator()(SpeechError error) const { return orvane::localizedDescription(error); }
    QString operator()(const LiveSpeechTranscriberError& error) const {
      return error.localizedDescription();
    }
    QString operator()(const platform::SpeechPlatformError& error) const {
      return UIText::speechRecognitionFailed(error.detail);
    }
  };
  return std::visit(Describe{}, value_);
}

}  // namespace orvane
