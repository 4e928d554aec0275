#pragma once

// Interface texts of live speech recognition that the model library does not hold.

#include <QString>

namespace orvane::UIText {

// The audio could not be brought into the recogniser's format.
QString speechAudioConversionFailed();
// Audio came faster than it could be transcribed. English in every interface language.
QString speechAudioBackpressure();
// A start of recognition gave way to a newer start or a stop.
QString speechRecognitionCancelled();
// The recogniser itself failed; `detail` is its own diagnostic.
QString speechRecognitionFailed(const QString& detail);

}  // namespace orvane::UIText
