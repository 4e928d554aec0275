#include "speech/import/audio_import_failure.h"

#include "speech/import/import_texts.h"
#include "speech/speech_texts.h"

namespace orvane {

AudioImportFailure::AudioImportFailure(platform::MediaError value) {
  if (value.code == platform::MediaError::Code::cancelled) {
    value_ = Cancellation{};
  } else {
    value_ = std::move(value);
  }
}

QString AudioImportFailure::localizedDescription() const {
  struct Describe {
    QString operator()(const AudioImportError& error) const { return error.localizedDescription(); }
    QString operator()(SpeechError error) const { return orvane::localizedDescription(error); }
    QString operator()(const platform::MediaError& error) const {
      return UIText::importMediaFailed(error.detail);
    }
    QString operator()(const platform::SpeechPlatformError& error) const {
      return UIText::speechRecognitionFailed(error.detail);
    }
    QString operator()(const files::FileError& error) const {
      return UIText::importTemporaryFolderFailed(error.message());
    }
    QString operator()(const Cancellation&) const { return UIText::speechRecognitionCancelled(); }
  };
  return std::visit(Describe{}, value_);
}

}  // namespace orvane
