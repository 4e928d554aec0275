#pragma once

#include <QString>
#include <variant>

#include "cloud/cloud_error.h"
#include "foundation/files.h"
#include "foundation/json.h"
#include "platform/net/transport_error.h"

namespace orvane {

// Any failure of a cloud operation: the client's own error, a transport failure passed on
// unchanged, a reply that did not decode, or a saved-session file that could not be changed.
class CloudFailure {
 public:
  CloudFailure(CloudError error) : value_(std::move(error)) {}
  CloudFailure(platform::TransportError error) : value_(std::move(error)) {}
  CloudFailure(json::JsonError error) : value_(std::move(error)) {}
  CloudFailure(files::FileError error) : value_(std::move(error)) {}

  const CloudError* cloudError() const { return std::get_if<CloudError>(&value_); }
  const platform::TransportError* transportError() const {
    return std::get_if<platform::TransportError>(&value_);
  }
  const json::JsonError* decodingError() const { return std::get_if<json::JsonError>(&value_); }
  const files::FileError* fileError() const { return std::get_if<files::FileError>(&value_); }

  // True when this is the client's own error of that kind.
  bool is(CloudError::Kind kind) const {
    const CloudError* error = cloudError();
    return error != nullptr && error->kind() == kind;
  }

  // The text for the user in the current interface language.
  QString localizedDescription() const;
  // A short technical description for logs; never holds a secret.
  QString logDescription() const;

  bool operator==(const CloudFailure&) const = default;

 private:
  std::variant<CloudError, platform::TransportError, json::JsonError, files::FileError> value_;
};

}  // namespace orvane
