/*
 * Maps a start failure to the text shown for it and to the recovery offered with it.
 */
#include "speech/speech_error.h"

#include "model/text/ui_text_capture.h"

namespace orvane {

QString localizedDescription(SpeechError error) {
  switch (error) {
    case SpeechError::notAuthorized:
      return UIText::speechPermissionNotGranted();
    case SpeechError::recognizerUnavailable:
      return UIText::speechRecognizerUnavailable();
  }
  // Reached by a value outside the enumerators; without a default label the compiler can warn
  // about an unhandled new one.
  return UIText::speechRecognizerUnavailable();
}

StartFailureRecovery recoveryOffer(SpeechError error) {
  switch (error) {
    case SpeechError::notAuthorized:
      return StartFailureRecovery::openSpeechRecognitionSettings;
    case SpeechError::recognizerUnavailable:
      return StartFailureRecovery::retry;
  }
  return StartFailureRecovery::retry;
}

}  // namespace orvane
