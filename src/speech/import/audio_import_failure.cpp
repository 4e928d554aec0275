/*
 * Gathers the errors an import can meet into one type and words them for the user. Media,
 * recogniser and file errors get a translated sentence around their reason.
 */
#include "speech/import/audio_import_failure.h"

#include "model/text/ui_text_storage.h"
#include "speech/import/import_texts.h"
#include "speech/speech_texts.h"

namespace orvane {

// The code is tested before the chosen branch moves the error, so it is never read from a
// moved-from object.
AudioImportFailure::AudioImportFailure(platform::MediaError error)
    : Failure(error.code == platform::MediaError::Code::cancelled ? Failure(Cancellation{})
                                                                  : Failure(std::move(error))) {}

QString AudioImportFailure::localizedDescription() const {
  // AudioImportError and SpeechError have no lambda here; they show their own descriptions.
  return describe(
      [](const Cancellation&) { return UIText::speechRecognitionCancelled(); },
      [](const platform::MediaError& error) {
        return UIText::importMediaFailed(UIText::importMediaFailureReason(error));
      },
      [](const platform::SpeechPlatformError& error) {
        return UIText::speechRecognitionFailed(UIText::speechRecognitionFailureReason(error));
      },
      [](const files::FileError& error) {
        return UIText::importTemporaryFolderFailed(UIText::fileErrorText(error));
      });
}

}  // namespace orvane
