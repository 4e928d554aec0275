#pragma once

// Interface texts of live speech recognition that the model library does not hold.

#include <QString>

#include "platform/speech/speech_platform_error.h"

namespace orvane::UIText {

// The audio could not be brought into the recogniser's format.
QString speechAudioConversionFailed();
// Audio came faster than it could be transcribed. English in every interface language.
QString speechAudioBackpressure();
// A start of recognition gave way to a newer start or a stop.
QString speechRecognitionCancelled();
// The recogniser itself failed; `reason` says why (speechRecognitionFailureReason).
QString speechRecognitionFailed(const QString& reason);
// Why the recogniser failed.
QString speechRecognitionFailureReason(const platform::SpeechPlatformError& error);

}  // namespace orvane::UIText
