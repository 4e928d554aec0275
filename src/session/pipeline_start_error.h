#pragma once

#include <QString>

#include "capture/capture_failure.h"
#include "foundation/failure.h"
#include "model/model_availability.h"
#include "model/start_failure_recovery.h"
#include "speech/transcriber_error.h"

namespace orvane {

// A start that found the capture settings changed underneath it.
enum class PipelineStartError { configurationChanged };

QString localizedDescription(PipelineStartError error);

// Why a live start did not reach the running state: a cancellation (a stop or a newer start
// overtook it), changed settings, or the failure of the capture or of the recogniser.
class SessionStartFailure
    : public Failure<SessionStartFailure, PipelineStartError, CaptureFailure, TranscriberError> {
 public:
  using Failure::Failure;

  // A cancellation says so, since a cancelled start that still owned its pipeline shows it.
  QString localizedDescription() const;
};

// The action offered beside a failed start: the permission page of a missing permission, else a
// retry. Never the general settings.
StartFailureRecovery captureStartRecoveryAction(const SessionStartFailure& failure);

// The action beside "Required language assets are unavailable": no retry helps a language this
// computer cannot recognise or translate at all, another choice of languages does.
StartFailureRecovery unavailableAssetsRecovery(ModelAvailabilityState state);

}  // namespace orvane
