#pragma once

#include "platform/keychain/device_credential_store.h"

namespace orvane::platform {

// Items of the freedesktop Secret Service (GNOME Keyring, KWallet, KeePassXC…) in the default
// collection, reached through libsecret. Each item carries the attributes "service" (the
// application's bundle identifier, or "unbundled") and "account" (the key). There is no other
// place to keep secrets: without a Secret Service every call fails.
class SecretServiceCredentialStore final : public DeviceCredentialStore {
 public:
  SecretServiceCredentialStore();
  // For tests: items under another service name.
  explicit SecretServiceCredentialStore(QString service);

  std::expected<std::optional<QString>, CredentialStoreError> read(const QString& key) override;
  std::expected<void, CredentialStoreError> write(const QString& value,
                                                  const QString& key) override;
  std::expected<void, CredentialStoreError> remove(const QString& key) override;

  const QString& service() const { return service_; }

  // Removes every item whose "service" attribute is `service`, whatever its account or the
  // schema that wrote it; finding none is no failure.
  static std::expected<void, CredentialStoreError> removeEveryItem(const QString& service);

 private:
  QString service_;
};

}  // namespace orvane::platform
