#pragma once

#include <QString>
#include <expected>
#include <optional>

namespace orvane::platform {

// Why a credential store could not do what was asked. Never holds a stored value.
struct CredentialStoreError {
  QString detail;  // for logs
  bool operator==(const CredentialStoreError&) const = default;
};

// Small string secrets by key (the device secret, recovery codes). Calls may block (a locked
// keyring, a prompt): run them off the main thread. Implementations are thread-safe.
class DeviceCredentialStore {
 public:
  virtual ~DeviceCredentialStore() = default;

  // The value, or nullopt when there is no item under `key`.
  virtual std::expected<std::optional<QString>, CredentialStoreError> read(const QString& key) = 0;
  // Stores `value` under `key`, replacing an existing item.
  virtual std::expected<void, CredentialStoreError> write(const QString& value,
                                                          const QString& key) = 0;
  // Removes the item; a missing item is no failure.
  virtual std::expected<void, CredentialStoreError> remove(const QString& key) = 0;
};

}  // namespace orvane::platform
