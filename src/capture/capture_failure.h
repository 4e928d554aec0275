#pragma once

#include <QString>

#include "capture/capture_error.h"
#include "capture/system_audio_capture_lifecycle_outcome.h"
#include "foundation/failure.h"
#include "platform/audio/audio_capture_error.h"

namespace orvane {

// Any failure a capture reports: from a start, or through its delegate once it ran. A
// cancellation is a start that gave way to a newer start or a stop; callers ignore it.
class CaptureFailure
    : public Failure<CaptureFailure, CaptureError, SystemAudioCaptureLifecycleOutcome,
                     platform::AudioCaptureError> {
 public:
  using Failure::Failure;

  // Worded in the interface language of the moment it is called.
  QString localizedDescription() const;
};

}  // namespace orvane
