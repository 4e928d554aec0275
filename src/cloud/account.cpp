/*
 * Reads an account from a JSON reply, treating absent and null fields as empty but a wrong type as
 * an error. fromField() first requires the enclosing object, then leaves its fields to fromJson().
 */
#include "cloud/account.h"

namespace orvane {

std::expected<std::optional<QString>, json::JsonError> decodeNullableString(
    const QJsonObject& object, const QString& key) {
  const QJsonValue value = object.value(key);
  // QJsonObject::value() gives an undefined value for a missing key, so both cases end here.
  if (value.isUndefined() || value.isNull()) return std::optional<QString>();
  if (!value.isString()) {
    return std::unexpected(
        json::JsonError{json::JsonError::Kind::wrongType, key, -1, QStringLiteral("not a string")});
  }
  return std::optional<QString>(value.toString());
}

std::expected<Account, json::JsonError> Account::fromJson(const QJsonObject& object) {
  auto accountNumber = decodeNullableString(object, QStringLiteral("accountNumber"));
  // Tests for a decoding error, not for a missing number: an absent number passes as an empty
  // optional.
  if (!accountNumber) return std::unexpected(accountNumber.error());
  auto email = decodeNullableString(object, QStringLiteral("email"));
  if (!email) return std::unexpected(email.error());
  return Account{*accountNumber, *email};
}

std::expected<Account, json::JsonError> Account::fromField(const QJsonObject& object,
                                                           const QString& key) {
  auto account = json::requireObject(object, key);
  if (!account) return std::unexpected(account.error());
  return fromJson(*account);
}

}  // namespace orvane
