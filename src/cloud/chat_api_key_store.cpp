/*
 * Looks in the key file first and, when that gives no key, passes the keyring read as a callback
 * to loadAPIKeyFile().
 */
#include "cloud/chat_api_key_store.h"

#include "platform/keychain/secret_service_credential_store.h"

namespace orvane {

ChatApiKeyStore::ChatApiKeyStore(QString folder,
                                 std::shared_ptr<platform::DeviceCredentialStore> keyring)
    : folder_(std::move(folder)), keyring_(std::move(keyring)) {}

ChatApiKeyStore ChatApiKeyStore::standard() {
  return ChatApiKeyStore(apiKeyDirectory(),
                         std::make_shared<platform::SecretServiceCredentialStore>(kKeyringService));
}

std::expected<std::optional<QString>, ChatApiKeyStore::StoreError> ChatApiKeyStore::load() const {
  if (auto key = readAPIKeyFile(kKeyName, folder_)) return key;
  const KeyringFallback fallback = [this] { return readKeyringItem(); };
  return loadAPIKeyFile(kKeyName, folder_, fallback);
}

std::expected<std::optional<QString>, ChatApiKeyStore::StoreError>
ChatApiKeyStore::readKeyringItem() const {
  // Having no keyring counts as having no older item, which is not an error.
  if (!keyring_) return std::optional<QString>();
  auto value = keyring_->read(kKeyringAccount);
  // Only the detail text of the keyring's error is kept.
  if (!value) return std::unexpected(StoreError{value.error().detail});
  return *value;
}

}  // namespace orvane
