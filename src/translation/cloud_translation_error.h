#pragma once

#include <QString>
#include <optional>

#include "cloud/cloud_failure.h"
#include "foundation/failure.h"

namespace orvane {

// The cloud translation's own failures.
enum class CloudTranslationError {
  skipped,  // no translation for this request; nothing to tell the user
  offline,  // a session call found the network down
};

// The text for the user in the current interface language; none for skipped.
std::optional<QString> localizedDescription(CloudTranslationError error);

// Any failure of a cloud translation call: cancellation, the translation's own error, or a
// failure of the cloud client (its CloudError, a transport, decoding or file failure)
// passed on unchanged.
class CloudTranslationFailure
    : public Failure<CloudTranslationFailure, CloudTranslationError, CloudFailure> {
 public:
  using Failure::Failure;
  CloudTranslationFailure(CloudError error) : Failure(CloudFailure(std::move(error))) {}

  bool is(CloudTranslationError error) const {
    const auto* own = as<CloudTranslationError>();
    return own != nullptr && *own == error;
  }
  bool is(CloudError::Kind kind) const {
    const CloudFailure* failure = cloudFailure();
    return failure != nullptr && failure->is(kind);
  }
  std::optional<CloudTranslationError> translationError() const {
    const auto* own = as<CloudTranslationError>();
    return own ? std::optional(*own) : std::nullopt;
  }
  const CloudFailure* cloudFailure() const { return as<CloudFailure>(); }
  const CloudError* cloudError() const {
    const CloudFailure* failure = cloudFailure();
    return failure ? failure->cloudError() : nullptr;
  }

  // Whether the failure lasts until the user or the machine changes something (no account, a
  // keyring that cannot be read, a server that cannot be reached, an unusable address) rather
  // than passing by itself (a time-out, a broken connection, a server error, a bad reply).
  bool isLasting() const;

  // Empty for a cancellation and for skipped.
  QString localizedDescription() const;
  // A short technical description for logs; never holds a secret.
  QString logDescription() const;
};

}  // namespace orvane
