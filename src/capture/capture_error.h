#pragma once

#include <QString>
#include <array>

#include "model/start_failure_recovery.h"

namespace orvane {

// Why audio capture could not start or stopped: missing permissions, no usable device, or a
// session that was interrupted or failed while running.
enum class CaptureError {
  captureAccessNotGranted,
  microphoneNotGranted,
  microphoneUnavailable,
  microphoneInterrupted,
  microphoneRuntimeFailure,
  noDisplay,
};

inline constexpr std::array kAllCaptureErrors{
    CaptureError::captureAccessNotGranted,  CaptureError::microphoneNotGranted,
    CaptureError::microphoneUnavailable,    CaptureError::microphoneInterrupted,
    CaptureError::microphoneRuntimeFailure, CaptureError::noDisplay,
};

// Worded in the interface language of the moment it is called.
QString localizedDescription(CaptureError error);

// The permission errors offer their settings page; everything else offers a retry.
StartFailureRecovery recoveryOffer(CaptureError error);

}  // namespace orvane
