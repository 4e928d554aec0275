#pragma once

// Interface texts of audio capture that the model library does not hold.

#include <QString>

#include "platform/audio/audio_capture_error.h"

namespace orvane::UIText {

// A start of capture gave way to a newer start or a stop.
QString audioCaptureCancelled();
// Someone ended the recording of the computer's audio in the sound settings.
QString audioCaptureStoppedByUser();
// The sound server failed; `reason` says why (audioCaptureFailureReason).
QString audioCaptureFailed(const QString& reason);
// Why the sound server failed, with its own words after it where it gave some.
QString audioCaptureFailureReason(const platform::AudioCaptureError& error);
// The first entry of the microphone picker.
QString systemDefaultMicrophone();

}  // namespace orvane::UIText
