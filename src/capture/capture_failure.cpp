#include "capture/capture_failure.h"

#include "capture/audio_capture_texts.h"

namespace orvane {

QString CaptureFailure::localizedDescription() const {
  struct Describe {
    QString operator()(const Cancellation&) const { return UIText::audioCaptureCancelled(); }
    QString operator()(CaptureError error) const { return orvane::localizedDescription(error); }
    QString operator()(SystemAudioCaptureLifecycleOutcome) const {
      return UIText::audioCaptureStoppedByUser();
    }
    QString operator()(const platform::AudioCaptureError& error) const {
      return UIText::audioCaptureFailed(error.detail);
    }
  };
  return std::visit(Describe{}, value_);
}

}  // namespace orvane
