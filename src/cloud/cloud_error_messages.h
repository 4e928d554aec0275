#pragma once

// The texts the user sees for failures of the cloud service, and which failures are passing.

#include <QString>
#include <optional>

#include "model/text/app_language.h"

namespace orvane {

class CloudFailure;

// The text for a failed reply from its status and the service's error code.
QString cloudErrorMessage(int status, const std::optional<QString>& code, AppLanguage language);

// The text for an error event inside the AI stream.
QString streamFailureMessage(const QString& code, AppLanguage language);

// The text for an AI stream that ended without a result.
QString incompleteStreamMessage(AppLanguage language);

// "The server is busy. Please try again." and its translations.
QString serverBusyMessage(AppLanguage language);

// "<status> · <code>" when there is a code; nothing otherwise.
std::optional<QString> errorCodeLabel(const std::optional<QString>& code, int status);

// Descriptions of the cloud client's own failures.
QString credentialsUnavailableMessage(AppLanguage language);
QString invalidEndpointMessage(AppLanguage language);
QString signInRequiredMessage(AppLanguage language);
QString invalidResponseMessage(AppLanguage language);
QString cloudUnsupportedMessage(AppLanguage language);

// True for a passing network or service condition worth another try: a 502–504 reply, a stream
// cut short, a lost or refused connection, a time-out, no network, a failed host lookup.
bool isTransientCloudError(const CloudFailure& failure);

}  // namespace orvane
