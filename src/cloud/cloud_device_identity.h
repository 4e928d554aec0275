#pragma once

#include <QCoroTask>
#include <QString>
#include <expected>
#include <functional>
#include <optional>

#include "cloud/cloud_error.h"
#include "cloud/credential_access.h"

namespace orvane {

// Who this computer is to the cloud service of one base address: the device secret in the
// keyring and the hash made of it, the opaque machine identifier, and the keyring item of the
// account's recovery code. The keyring items are shared by every client of the same base
// address.
class CloudDeviceIdentity {
 public:
  using MachineHash = std::function<std::optional<QString>()>;

  static inline const QString kDeviceSecretKey = QStringLiteral("device-secret");

  // `machineHash` may be empty or give nothing.
  CloudDeviceIdentity(CredentialAccess credentials, MachineHash machineHash,
                      const QString& baseUrlString);

  const CredentialAccess& credentials() const { return credentials_; }
  // The opaque machine identifier some request bodies carry.
  std::optional<QString> machineHash() const;
  // "recovery-code-" + sha256Hex(base address).
  const QString& recoveryCodeKey() const { return recoveryCodeKey_; }

  // The device hash: SHA-256 of a fixed prefix and the device secret. Creates and stores the
  // secret when there is none (or a new one when `regenerate`), one creator at a time in the
  // whole process.
  QCoro::Task<std::expected<QString, CloudError>> deviceHash(bool regenerate) const;

 private:
  CredentialAccess credentials_;
  MachineHash machineHash_;
  QString recoveryCodeKey_;
};

}  // namespace orvane
