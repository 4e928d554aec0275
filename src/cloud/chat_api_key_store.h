#pragma once

#include <QString>
#include <expected>
#include <memory>
#include <optional>

#include "cloud/api_key_files.h"
#include "platform/keychain/device_credential_store.h"

namespace orvane {

// The user's key for the DeepSeek chat-completions service: the key file "Orvane.DeepSeek.key",
// else an older keyring item (service "Orvane.DeepSeek", account "DEEPSEEK_API_KEY"), which is
// then copied into the key file. Calls block (file and keyring): never on the main thread.
class ChatApiKeyStore {
 public:
  using StoreError = KeyringReadError;

  static inline const QString kKeyName = QStringLiteral("Orvane.DeepSeek");
  static inline const QString kKeyringService = QStringLiteral("Orvane.DeepSeek");
  static inline const QString kKeyringAccount = QStringLiteral("DEEPSEEK_API_KEY");

  ChatApiKeyStore(QString folder, std::shared_ptr<platform::DeviceCredentialStore> keyring);
  // The key folder of apiKeyDirectory() and the Secret Service item.
  static ChatApiKeyStore standard();

  // The usable key, or nothing.
  std::expected<std::optional<QString>, StoreError> load() const;
  // The older item's value as stored, or nothing when there is none.
  std::expected<std::optional<QString>, StoreError> readKeyringItem() const;

 private:
  QString folder_;
  std::shared_ptr<platform::DeviceCredentialStore> keyring_;
};

}  // namespace orvane
