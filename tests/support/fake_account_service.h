#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "fake_cloud_server.h"

namespace orvane::test {

// The account side of the cloud service on a FakeCloudServer: device sessions (one account per
// device hash, each with a number and a recovery code), "v1/account/me", e-mail sign-in and
// binding with codes the test can read, recovery, code rotation, log-out and deletion. Replies
// can be slowed, and the e-mail start requests held until released. Thread-safe: the server
// answers on its own threads.
class FakeAccountService {
 public:
  struct AccountRecord {
    QString number;
    QString recoveryCode;
    std::optional<QString> email;
  };

  explicit FakeAccountService(FakeCloudServer& server);
  FakeAccountService(const FakeAccountService&) = delete;
  FakeAccountService& operator=(const FakeAccountService&) = delete;

  // Absent: "v1/email/status" fails (500); the start of an e-mail sign-in then still works.
  // False: the status says so and the start answers 503 "email_unavailable".
  void setEmailAvailable(std::optional<bool> available);
  // Every reply waits this long first.
  void setLatency(std::chrono::milliseconds latency);
  // The e-mail start requests (sign-in and binding) wait until the server's releaseStalls().
  void holdEmailStarts(bool hold);
  // The deletion answers {"deleted": false}.
  void refuseDeletion(bool refuse);
  // The log-out answers 401.
  void rejectLogOut(bool reject);
  // The log-out answers 500.
  void failLogOut(bool fail);
  // New device sessions come without their recovery code.
  void withholdRecoveryCodes(bool withhold);
  // Code rotations answer 500.
  void failRotation(bool fail);

  // An account known to the service, bound to `email` when given.
  AccountRecord addAccount(const QString& number, const QString& recoveryCode,
                           std::optional<QString> email = std::nullopt);
  std::optional<AccountRecord> account(const QString& number) const;
  // The account of the device sessions so far (the first one handed out).
  std::optional<AccountRecord> deviceAccount() const;
  // The last code mailed to `email` (sign-in or binding).
  std::optional<QString> issuedCode(const QString& email) const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace orvane::test
