#pragma once

#include <QString>

#include "model/start_failure_recovery.h"

namespace orvane {

// Why a recogniser could not start: no permission, or no recogniser for a language.
enum class SpeechError { notAuthorized, recognizerUnavailable };

QString localizedDescription(SpeechError error);

// A missing permission offers its settings page; a missing recogniser offers a retry.
StartFailureRecovery recoveryOffer(SpeechError error);

}  // namespace orvane
