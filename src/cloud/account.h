#pragma once

#include <QJsonObject>
#include <QString>
#include <expected>
#include <optional>

#include "foundation/json.h"

namespace orvane {

// The account as the cloud service reports it.
struct Account {
  // What the user quotes to recover the account on another computer.
  std::optional<QString> accountNumber;
  // The sign-in e-mail bound to the account.
  std::optional<QString> email;

  bool operator==(const Account&) const = default;

  // A missing key or null gives nothing; a key of another type fails; other keys are ignored.
  static std::expected<Account, json::JsonError> fromJson(const QJsonObject& object);
  // The required object under `key` of `object`.
  static std::expected<Account, json::JsonError> fromField(const QJsonObject& object,
                                                           const QString& key);
};

// A string of a reply that may be absent or null, but fails when it holds another type.
std::expected<std::optional<QString>, json::JsonError> decodeNullableString(
    const QJsonObject& object, const QString& key);

}  // namespace orvane
