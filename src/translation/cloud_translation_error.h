#pragma once

#include <QString>
#include <optional>
#include <variant>

#include "cloud/cloud_failure.h"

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
class CloudTranslationFailure {
 public:
  struct Cancelled {
    bool operator==(const Cancelled&) const = default;
  };

  CloudTranslationFailure(CloudTranslationError error) : value_(error) {}
  CloudTranslationFailure(CloudFailure failure) : value_(std::move(failure)) {}
  CloudTranslationFailure(CloudError error) : value_(CloudFailure(std::move(error))) {}
  static CloudTranslationFailure cancelled() { return CloudTranslationFailure(Cancelled{}); }

  bool isCancelled() const { return std::holds_alternative<Cancelled>(value_); }
  bool is(CloudTranslationError error) const {
    const auto* own = std::get_if<CloudTranslationError>(&value_);
    return own != nullptr && *own == error;
  }
  bool is(CloudError::Kind kind) const {
    const CloudFailure* failure = cloudFailure();
    return failure != nullptr && failure->is(kind);
  }
  std::optional<CloudTranslationError> translationError() const {
    const auto* own = std::get_if<CloudTranslationError>(&value_);
    return own ? std::optional(*own) : std::nullopt;
  }
  const CloudFailure* cloudFailure() const { return std::get_if<CloudFailure>(&value_); }
  const CloudError* cloudError() const {
    const CloudFailure* failure = cloudFailure();
    return failure ? failure->cloudError() : nullptr;
  }

  // Empty for a cancellation and for skipped.
  QString localizedDescription() const;
  // A short technical description for logs; never holds a secret.
  QString logDescription() const;

  bool operator==(const CloudTranslationFailure&) const = default;

 private:
  explicit CloudTranslationFailure(Cancelled cancelled) : value_(cancelled) {}

  std::variant<Cancelled, CloudTranslationError, CloudFailure> value_;
};

}  // namespace orvane
