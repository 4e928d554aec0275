#include "cloud/cloud_error.h"

#include "cloud/cloud_error_messages.h"
#include "model/text/ui_text_account.h"

namespace orvane {

CloudError CloudError::credentialsUnavailable(bool timedOut) {
  CloudError error(Kind::credentialsUnavailable);
  error.timedOut_ = timedOut;
  return error;
}

CloudError CloudError::http(int status, std::optional<QString> code) {
  CloudError error(Kind::http);
  error.status_ = status;
  error.code_ = std::move(code);
  return error;
}

CloudError CloudError::stream(QString code) {
  CloudError error(Kind::stream);
  error.code_ = std::move(code);
  return error;
}

CloudError CloudError::invalidEndpoint() { return CloudError(Kind::invalidEndpoint); }
CloudError CloudError::signInRequired() { return CloudError(Kind::signInRequired); }
CloudError CloudError::signedOut() { return CloudError(Kind::signedOut); }
CloudError CloudError::invalidResponse() { return CloudError(Kind::invalidResponse); }
CloudError CloudError::incompleteStream() { return CloudError(Kind::incompleteStream); }
CloudError CloudError::cloudUnsupported() { return CloudError(Kind::cloudUnsupported); }

QString CloudError::localizedDescription() const {
  const AppLanguage language = currentAppLanguage();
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
