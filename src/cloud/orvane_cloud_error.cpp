/*
 * Builds the cloud client's error values and turns them into text for the user. The factories fill
 * only the details that belong to their kind, and localizedDescription() picks the message by kind
 * when it is called, so an error kept across a language change reads in the new language.
 */
#include "cloud/orvane_cloud_error.h"

#include "cloud/cloud_error_messages.h"
#include "model/text/ui_text_account.h"

namespace orvane {

// timedOut does not alter the text; localizedDescription() gives both cases the same message.
OrvaneCloudError OrvaneCloudError::credentialsUnavailable(bool timedOut) {
  OrvaneCloudError error(Kind::credentialsUnavailable);
  error.timedOut_ = timedOut;
  return error;
}

// The code is optional, as a reply may carry a status alone, such as 503 without a code.
OrvaneCloudError OrvaneCloudError::http(int status, std::optional<QString> code) {
  OrvaneCloudError error(Kind::http);
  error.status_ = status;
  error.code_ = std::move(code);
  return error;
}

OrvaneCloudError OrvaneCloudError::stream(QString code) {
  OrvaneCloudError error(Kind::stream);
  error.code_ = std::move(code);
  return error;
}

OrvaneCloudError OrvaneCloudError::invalidEndpoint() {
  return OrvaneCloudError(Kind::invalidEndpoint);
}
OrvaneCloudError OrvaneCloudError::signInRequired() {
  return OrvaneCloudError(Kind::signInRequired);
}
OrvaneCloudError OrvaneCloudError::signedOut() { return OrvaneCloudError(Kind::signedOut); }
OrvaneCloudError OrvaneCloudError::invalidResponse() {
  return OrvaneCloudError(Kind::invalidResponse);
}
OrvaneCloudError OrvaneCloudError::incompleteStream() {
  return OrvaneCloudError(Kind::incompleteStream);
}
OrvaneCloudError OrvaneCloudError::cloudUnsupported() {
  return OrvaneCloudError(Kind::cloudUnsupported);
}

QString OrvaneCloudError::localizedDescription() const {
  const AppLanguage language = currentAppLanguage();
  // The switch has no default, so compilers can warn when a new Kind lacks a message. The return
  // after it covers a value outside the enumeration.
  switch (kind_) {
    case Kind::credentialsUnavailable:
      return credentialsUnavailableMessage(language);
    case Kind::http:
      return cloudErrorMessage(status_, code_, language);
    case Kind::stream:
      return streamFailureMessage(code_.value_or(QString()), language);
    case Kind::invalidEndpoint:
      return invalidEndpointMessage(language);
    case Kind::signInRequired:
      return signInRequiredMessage(language);
    case Kind::signedOut:
      return UIText::signedOutNotice();
    case Kind::invalidResponse:
      return invalidResponseMessage(language);
    case Kind::incompleteStream:
      return incompleteStreamMessage(language);
    case Kind::cloudUnsupported:
      return cloudUnsupportedMessage(language);
  }
  return invalidResponseMessage(language);
}

}  // namespace orvane
