/*
 * Looks up an API key in a key file first and hands the keyring read to loadAPIKeyFile as a
 * fallback when that gives none.
 */
#include "cloud/deep_seek_api_key_store.h"

#include "platform/keychain/keychain_credential_store.h"

namespace orvane {

DeepSeekAPIKeyStore::DeepSeekAPIKeyStore(QString folder,
                                         std::shared_ptr<DeviceCredentialStore> keyring)
    : folder_(std::move(folder)), keyring_(std::move(keyring)) {}

DeepSeekAPIKeyStore DeepSeekAPIKeyStore::standard() {
  return DeepSeekAPIKeyStore(apiKeyDirectory(),
                             std::make_shared<platform::KeychainCredentialStore>(kKeyringService));
}

std::expected<std::optional<QString>, DeepSeekAPIKeyStore::StoreError> DeepSeekAPIKeyStore::load()
    const {
  // A key found here returns before the fallback is even built, so the keyring is not touched.
  if (auto key = readAPIKeyFile(kKeyName, folder_)) return key;
  const KeyringFallback fallback = [this] { return readKeychainItem(); };
  return loadAPIKeyFile(kKeyName, folder_, fallback);
}

std::expected<std::optional<QString>, DeepSeekAPIKeyStore::StoreError>
DeepSeekAPIKeyStore::readKeychainItem() const {
  // Having no keyring reads as no key, not as an error.
  if (!keyring_) return std::optional<QString>();
  auto value = keyring_->read(kKeyringAccount);
  if (!value) return std::unexpected(StoreError{value.error().detail});
  return *value;
}

}  // namespace orvane
