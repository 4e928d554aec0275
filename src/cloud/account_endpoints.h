#pragma once

#include <QCoroTask>
#include <QString>
#include <expected>
#include <optional>

#include "cloud/account.h"
#include "cloud/cloud_authorization.h"
#include "cloud/cloud_failure.h"

namespace orvane {

// The account endpoints of the cloud service: deletion, recovery, e-mail sign-in and binding,
// and the renewal of the recovery code. A value; operations hold their own copy.
class AccountEndpoints {
 public:
  // A renewed recovery code. `localFailure`: the code could not be kept on this computer, or
  // the new token could not be saved; the code is valid at the service all the same and must
  // be shown to the user.
  struct RecoveryCodeRotation {
    QString recoveryCode;
    std::optional<CloudFailure> localFailure;
  };

  explicit AccountEndpoints(CloudAuthorization authorization)
      : authorization_(std::move(authorization)) {}

  const CloudAuthorization& authorization() const { return authorization_; }

  QCoro::Task<std::expected<void, CloudFailure>> deleteAccount() const;
  QCoro::Task<std::expected<CloudAuthorization::SignedIn, CloudFailure>> recoverAccount(
      QString recoveryCode, std::optional<QString> accountNumber) const;
  // Nothing when the request or its reply failed.
  QCoro::Task<std::optional<bool>> emailLoginAvailability() const;
  QCoro::Task<std::expected<void, CloudFailure>> startEmailLogin(QString email) const;
  QCoro::Task<std::expected<Account, CloudFailure>> verifyEmailLogin(QString email,
                                                                     QString code) const;
  QCoro::Task<std::expected<void, CloudFailure>> startEmailBinding(QString email) const;
  QCoro::Task<std::expected<Account, CloudFailure>> confirmEmailBinding(QString email,
                                                                        QString code) const;
  QCoro::Task<std::expected<Account, CloudFailure>> unbindEmail() const;
  QCoro::Task<std::expected<RecoveryCodeRotation, CloudFailure>> rotateRecoveryCode() const;

 private:
  CloudAuthorization authorization_;
};

}  // namespace orvane
