/*
 * Words a capture failure for the user: cancellations get a fixed text, sound server errors a
 * translated reason inside a general failure sentence.
 */
#include "capture/capture_failure.h"

#include "capture/audio_capture_texts.h"

namespace orvane {

QString CaptureFailure::localizedDescription() const {
  return describe([](const Cancellation&) { return UIText::audioCaptureCancelled(); },
                  [](const platform::AudioCaptureError& error) {
                    return UIText::audioCaptureFailed(UIText::audioCaptureFailureReason(error));
                  });
}

}  // namespace orvane
