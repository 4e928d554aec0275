#pragma once

#include <QString>
#include <optional>

namespace orvane {

// The failures of the cloud client itself. Transport, decoding and file failures travel beside
// it in CloudFailure.
class CloudError {
 public:
  // In declaration order.
  enum class Kind {
    credentialsUnavailable,  // the credential store failed, or did not answer in time
    http,                    // a reply status outside 200–299 (status, optional error code)
    stream,                  // an error event inside the AI stream (error code)
    invalidEndpoint,         // the configured base address is not acceptable
    signInRequired,          // still no saved session after signing in
    signedOut,               // this computer was signed out
    invalidResponse,         // an unusable reply
    incompleteStream,        // the AI stream ended without a result
    cloudUnsupported,        // the request is not one the cloud serves
  };

  static CloudError credentialsUnavailable(bool timedOut);
  static CloudError http(int status, std::optional<QString> code = std::nullopt);
  static CloudError stream(QString code);
  static CloudError invalidEndpoint();
  static CloudError signInRequired();
  static CloudError signedOut();
  static CloudError invalidResponse();
  static CloudError incompleteStream();
  static CloudError cloudUnsupported();

  Kind kind() const { return kind_; }
  bool is(Kind kind) const { return kind_ == kind; }
  // credentialsUnavailable: whether the operation timed out.
  bool timedOut() const { return timedOut_; }
  // http: the status.
  int status() const { return status_; }
  // http: the service's error code, if any; stream: the error code.
  const std::optional<QString>& code() const { return code_; }

  // The text for the user in the current interface language; never empty.
  QString localizedDescription() const;

  bool operator==(const CloudError&) const = default;

 private:
  explicit CloudError(Kind kind) : kind_(kind) {}

  Kind kind_;
  bool timedOut_ = false;
  int status_ = 0;
  std::optional<QString> code_;
};

}  // namespace orvane
