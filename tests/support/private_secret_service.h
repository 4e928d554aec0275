#pragma once

#include <QString>
#include <expected>
#include <memory>

class QProcess;

namespace orvane::test {

// A D-Bus session bus of the test's own (no activatable services) with, when asked, the
// desktop's keyring daemon on it serving the Secret Service with an unlocked keyring. Its
// folders, home and runtime folder are the caller's; the password goes to the daemon on its
// standard input. Both processes end with the object.
class PrivateSecretService {
 public:
  // `withKeyring` false: the bus alone, where every keyring request fails at once.
  static std::expected<std::unique_ptr<PrivateSecretService>, QString> start(
      const QString& folder, const QString& home, const QString& runtimeFolder,
      bool withKeyring = true);
  ~PrivateSecretService();
  PrivateSecretService(const PrivateSecretService&) = delete;
  PrivateSecretService& operator=(const PrivateSecretService&) = delete;

  // For DBUS_SESSION_BUS_ADDRESS.
  QString address() const { return address_; }

 private:
  PrivateSecretService() = default;

  std::unique_ptr<QProcess> bus_;
  std::unique_ptr<QProcess> keyring_;
  QString address_;
};

}  // namespace orvane::test
