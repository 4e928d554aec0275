#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <expected>
#include <optional>

#include "cloud/account.h"
#include "cloud/cloud_connection.h"
#include "cloud/cloud_device_identity.h"
#include "cloud/cloud_failure.h"
#include "cloud/saved_session_files.h"

namespace orvane {

// Signing this computer in to the cloud service and calling it as the signed-in account: the
// device sign-in, the saved token, the authorised JSON call with its one renewal after a 401,
// and the sign-out. Copies share everything; operations are coroutines on the main thread and
// hold their own copy, so the value may be dropped while they run.
class CloudAuthorization {
 public:
  using StringMap = CloudConnection::StringMap;

  // The reply of the sign-in endpoints.
  struct SignInReply {
    QString token;
    Account account;
    std::optional<QString> recoveryCode;

    static std::expected<SignInReply, json::JsonError> decode(const QByteArray& bytes);
  };

  // A saved sign-in: the account and the recovery code the reply carried.
  struct SignedIn {
    Account account;
    std::optional<QString> recoveryCode;
  };

  CloudAuthorization(CloudConnection connection, CloudDeviceIdentity identity,
                     SavedSessionFiles files);

  const CloudConnection& connection() const { return connection_; }
  const CloudDeviceIdentity& identity() const { return identity_; }
  const SavedSessionFiles& files() const { return files_; }

  // A token of visible ASCII (33–126) only, not empty.
  static bool isUsableToken(const QString& token);

  // Decodes a sign-in reply, keeps its non-empty recovery code in the keyring, then saves the
  // token with `kind`.
  QCoro::Task<std::expected<SignedIn, CloudFailure>> saveSession(QByteArray reply,
                                                                 SessionKind kind) const;
  // Signs this computer in with its device hash. Without `ignoringSignOut`: refused after a
  // sign-out, and concurrent calls for one base address share one request. With it: a new
  // device secret, hence a new account.
  QCoro::Task<std::expected<Account, CloudFailure>> startDeviceSession(bool ignoringSignOut) const;
  // A JSON call with the saved token: signs in first when there is no session, renews once
  // after a 401 (never for an e-mail session).
  QCoro::Task<std::expected<platform::HttpResponse, CloudFailure>> performAuthorized(
      QString path, std::optional<StringMap> body, StringMap headers = {}) const;
  // A new token for callers that send their own requests.
  QCoro::Task<std::expected<QString, CloudFailure>> renewedSessionToken() const;
  // Tells the service, then signs out locally.
  QCoro::Task<std::expected<void, CloudFailure>> signOut() const;
  // Writes the signed-out marker, removes the saved session, the device secret and the
  // recovery code, in this order; stops at the first failure. Safe to repeat.
  QCoro::Task<std::expected<void, CloudFailure>> markSignedOut() const;

 private:
  CloudConnection connection_;
  CloudDeviceIdentity identity_;
  SavedSessionFiles files_;
};

}  // namespace orvane
