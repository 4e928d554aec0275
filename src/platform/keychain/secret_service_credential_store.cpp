/*
 * Keeps string secrets in the Secret Service through libsecret's blocking calls. An item is found
 * by the pair of service name and key, both sent as UTF-8 attributes under one schema. Failures
 * come back as a GError, which storeError turns into the store's own error type. A missing item
 * counts as success in reading and removing.
 */
#include "platform/keychain/secret_service_credential_store.h"

// GLib names a struct member "signals", which Qt defines as a keyword macro.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include "foundation/app_info.h"
#include "foundation/files.h"

namespace orvane::platform {

namespace {

// Built once, on first use, and kept for the life of the process. The entry with a null name ends
// the attribute list. With SECRET_SCHEMA_NONE the schema name takes part in matching, so changing
// it would hide the items already stored.
const SecretSchema* credentialSchema() {
  static const SecretSchema schema = [] {
    SecretSchema s{};
    s.name = "com.orvane.app.Credential";
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[2] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return &schema;
}

// Takes ownership of `error` and frees it, so callers must not touch it afterwards. With a null
// error the detail is just `what`.
CredentialStoreError storeError(GError* error, const char* what) {
  CredentialStoreError failure{QString::fromUtf8(what)};
  if (error != nullptr) {
    failure.detail += QStringLiteral(": ") + QString::fromUtf8(error->message);
    g_error_free(error);
  }
  return failure;
}

}  // namespace

// An application without a bundle identifier still gets a fixed, non-empty service name, so its
// items can be found again.
SecretServiceCredentialStore::SecretServiceCredentialStore()
    : SecretServiceCredentialStore(app_info::bundleIdentifier().isEmpty()
                                       ? QStringLiteral("unbundled")
                                       : app_info::bundleIdentifier()) {}

SecretServiceCredentialStore::SecretServiceCredentialStore(QString service)
    : service_(std::move(service)) {}

std::expected<std::optional<QString>, CredentialStoreError> SecretServiceCredentialStore::read(
    const QString& key) {
  const QByteArray service = service_.toUtf8();
  const QByteArray account = key.toUtf8();
  GError* error = nullptr;
  // The binary lookup returns bytes with their length, which lets the UTF-8 check below decide
  // what counts as text. The null at the end closes the variadic attribute list.
  SecretValue* value = secret_password_lookup_binary_sync(credentialSchema(), nullptr, &error,
                                                          "service", service.constData(), "account",
                                                          account.constData(), nullptr);
  if (error != nullptr) {
    if (value != nullptr) secret_value_unref(value);
    return std::unexpected(storeError(error, "read failed"));
  }
  if (value == nullptr) {
    return std::optional<QString>();
  }
  gsize length = 0;
  const gchar* bytes = secret_value_get(value, &length);
  // QByteArray copies the bytes, so they outlast the release of `value`.
  const QByteArray data(bytes, static_cast<qsizetype>(length));
  secret_value_unref(value);
  // An item written by something else as binary data is not ours to interpret.
  if (!files::isValidUtf8(data)) {
    return std::optional<QString>();
  }
  return std::optional<QString>(QString::fromUtf8(data));
}

std::expected<void, CredentialStoreError> SecretServiceCredentialStore::write(const QString& value,
                                                                              const QString& key) {
  const QByteArray service = service_.toUtf8();
  const QByteArray account = key.toUtf8();
  const QByteArray secret = value.toUtf8();
  const QByteArray label = QStringLiteral("Orvane (%1)").arg(key).toUtf8();
  GError* error = nullptr;
  const gboolean stored = secret_password_store_sync(
      credentialSchema(), SECRET_COLLECTION_DEFAULT, label.constData(), secret.constData(), nullptr,
      &error, "service", service.constData(), "account", account.constData(), nullptr);
  // A false result without a GError is a failure too; storeError then reports only "write failed".
  if (error != nullptr || !stored) {
    return std::unexpected(storeError(error, "write failed"));
  }
  return {};
}

std::expected<void, CredentialStoreError> SecretServiceCredentialStore::remove(const QString& key) {
  const QByteArray service = service_.toUtf8();
  const QByteArray account = key.toUtf8();
  GError* error = nullptr;
  // False without an error: there was nothing to remove.
  secret_password_clear_sync(credentialSchema(), nullptr, &error, "service", service.constData(),
                             "account", account.constData(), nullptr);
  if (error != nullptr) {
    return std::unexpected(storeError(error, "delete failed"));
  }
  return {};
}

std::expected<void, CredentialStoreError> SecretServiceCredentialStore::removeEveryItem(
    const QString& service) {
  // Names only the service attribute and ignores the schema name, so accounts and schemas play no
  // part in the match.
  static const SecretSchema serviceOnly = [] {
    SecretSchema s{};
    s.name = "com.orvane.app.Credential";
    s.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
    s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  const QByteArray name = service.toUtf8();
  GError* error = nullptr;
  secret_password_clear_sync(&serviceOnly, nullptr, &error, "service", name.constData(), nullptr);
  if (error != nullptr) {
    return std::unexpected(storeError(error, "delete failed"));
  }
  return {};
}

}  // namespace orvane::platform
