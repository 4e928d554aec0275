/*
 * Turns a failed live start into the text shown for it and the recovery action offered beside it.
 * A cancellation is tested before anything else, so its text wins over describe().
 */
#include "session/pipeline_start_error.h"

#include "model/text/ui_text_capture.h"

namespace orvane {

QString localizedDescription(PipelineStartError error) {
  switch (error) {
    case PipelineStartError::configurationChanged:
      return UIText::captureSettingsChangedWhileStarting();
  }
  // Reached only by a value outside the enum; it keeps a text on every path.
  return UIText::captureSettingsChangedWhileStarting();
}

QString SessionStartFailure::localizedDescription() const {
  if (isCancelled()) return UIText::startCancelled();
  return describe();
}

StartFailureRecovery captureStartRecoveryAction(const SessionStartFailure& failure) {
  // Both layers must match: a CaptureFailure without a CaptureError inside falls through to retry,
  // as do changed settings.
  if (const auto* capture = failure.as<CaptureFailure>()) {
    if (const auto* error = capture->as<CaptureError>()) return recoveryOffer(*error);
  }
  if (const auto* transcriber = failure.as<TranscriberError>()) {
    if (const auto* error = transcriber->as<SpeechError>()) return recoveryOffer(*error);
  }
  return StartFailureRecovery::retry;
}

StartFailureRecovery unavailableAssetsRecovery(ModelAvailabilityState state) {
  return state == ModelAvailabilityState::unsupported ? StartFailureRecovery::chooseLanguages
                                                      : StartFailureRecovery::retry;
}

}  // namespace orvane
