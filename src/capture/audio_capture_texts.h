#pragma once

// Interface texts of audio capture that the model library does not hold.

#include <QString>

namespace orvane::UIText {

// A start of capture gave way to a newer start or a stop.
QString audioCaptureCancelled();
// Someone ended the recording of the computer's audio in the sound settings.
QString audioCaptureStoppedByUser();
// The sound server failed; `detail` is its own diagnostic.
QString audioCaptureFailed(const QString& detail);
// The first entry of the microphone picker.
QString systemDefaultMicrophone();

}  // namespace orvane::UIText
