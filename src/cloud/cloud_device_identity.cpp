#include "cloud/cloud_device_identity.h"

#include <sys/random.h>

#include <QByteArray>
#include <cerrno>

#include "cloud/sha256_hex.h"
#include "foundation/async_mutex.h"
#include "foundation/text.h"

namespace orvane {

namespace {

// Separates this use of the digest from every other; the same in every build.
const QString kDeviceHashPrefix = QStringLiteral("orvane-device-hash-v1:");

// One creator of the device secret at a time in the whole process: two first calls would
// otherwise each store a secret of their own, and the account made with the first is lost.
AsyncMutex& deviceSecretLock() {
  static AsyncMutex mutex;
  return mutex;
}

std::optional<QString> newDeviceSecret() {
  unsigned char bytes[32];
  size_t filled = 0;
  while (filled < sizeof bytes) {
    const ssize_t got = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    filled += static_cast<size_t>(got);
  }
  return QString::fromLatin1(
      QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toHex());
}

bool isUsableSecret(const std::optional<QString>& secret) {
  return secret.has_value() && text::graphemeCount(*secret) >= 32;
}

QString hashOfSecret(const QString& secret) { return sha256Hex(kDeviceHashPrefix + secret); }

QCoro::Task<std::expected<QString, CloudError>> deviceHashOf(CloudDeviceIdentity identity,
                                                             bool regenerate) {
  const QString key = CloudDeviceIdentity::kDeviceSecretKey;
  if (!regenerate) {
    auto stored = co_await identity.credentials().read(key);
    if (!stored) co_return std::unexpected(stored.error());
    if (isUsableSecret(*stored)) co_return hashOfSecret(**stored);
  }
  auto guard = co_await deviceSecretLock().lock();
  if (!regenerate) {
    // Another caller may have stored one while this one waited.
    auto stored = co_await identity.credentials().read(key);
    if (!stored) co_return std::unexpected(stored.error());
    if (isUsableSecret(*stored)) co_return hashOfSecret(**stored);
  }
  const std::optional<QString> secret = newDeviceSecret();
  if (!secret) co_return std::unexpected(CloudError::invalidResponse());
  auto written = co_await identity.credentials().write(*secret, key);
  if (!written) co_return std::unexpected(written.error());
  co_return hashOfSecret(*secret);
}

}  // namespace

CloudDeviceIdentity::CloudDeviceIdentity(CredentialAccess credentials, MachineHash machineHash,
                                         const QString& baseUrlString)
    : credentials_(std::move(credentials)),
      machineHash_(std::move(machineHash)),
      recoveryCodeKey_(QStringLiteral("recovery-code-") + sha256Hex(baseUrlString)) {}

std::optional<QString> CloudDeviceIdentity::machineHash() const {
  return machineHash_ ? machineHash_() : std::nullopt;
}

QCoro::Task<std::expected<QString, CloudError>> CloudDeviceIdentity::deviceHash(
    bool regenerate) const {
  return deviceHashOf(*this, regenerate);
}

}  // namespace orvane
