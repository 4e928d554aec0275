/*
 * Carries out the account requests to the cloud service: deleting and recovering an account,
 * signing in by e-mail, binding and unbinding an address, and replacing the recovery code. The
 * public methods forward to coroutines that build a string map, send it and decode the reply.
 * Requests on an existing account go through performAuthorized(); recovery and e-mail sign-in use
 * the plain connection without a token and save the session they receive. Local state, such as the
 * session, the recovery code and the signed-out marker, changes only after the service has
 * answered successfully.
 */
#include "cloud/account_endpoints.h"

#include "model/text/app_language.h"

namespace orvane {

namespace {

using Endpoints = AccountEndpoints;
using Authorization = CloudAuthorization;
using StringMap = CloudConnection::StringMap;

// Has static storage, so it stays valid across the waits of every request that is given it.
const StringMap kNoHeaders;

// A failure found on this computer, put in the form of a service error. Status 0 sets it apart
// from a real HTTP reply, as no request was sent.
CloudError machineUnavailable() {
  return CloudError::http(0, QStringLiteral("machine_unavailable"));
}

// Wraps a parse error as a CloudFailure, so callers can return it next to connection errors.
std::expected<QJsonObject, CloudFailure> replyObject(const QByteArray& reply) {
  auto object = json::parseObject(reply);
  if (!object) return std::unexpected(CloudFailure(object.error()));
  return *object;
}

// The "account" object must be present, or the call fails. The number and e-mail inside it may be
// missing or null.
std::expected<Account, CloudFailure> accountOfReply(const QByteArray& reply) {
  auto object = replyObject(reply);
  if (!object) return std::unexpected(object.error());
  auto account = Account::fromField(*object, QStringLiteral("account"));
  if (!account) return std::unexpected(CloudFailure(account.error()));
  return *account;
}

// Signs out locally as the very last step. Every earlier return leaves the local sign-in as it
// was, so a deletion that was not confirmed does not cost the user the session.
QCoro::Task<std::expected<void, CloudFailure>> deleteAccountOf(Authorization authorization) {
  const CloudDeviceIdentity& identity = authorization.identity();
  auto hash = co_await identity.deviceHash(false);
  if (!hash) co_return std::unexpected(CloudFailure(hash.error()));
  std::optional<StringMap> body = StringMap{{QStringLiteral("confirm"), QStringLiteral("delete")},
                                            {QStringLiteral("deviceHash"), *hash}};
  // The machine hash is optional here: without one the request is sent all the same, with the
  // device hash alone.
  if (auto machine = identity.machineHash()) body->insert(QStringLiteral("machineHash"), *machine);
  const QString path = QStringLiteral("v1/account/delete");
  auto reply = co_await authorization.performAuthorized(path, body, kNoHeaders);
  if (!reply) co_return std::unexpected(reply.error());
  auto object = replyObject(reply->body);
  if (!object) co_return std::unexpected(object.error());
  auto deleted = json::requireBool(*object, QStringLiteral("deleted"));
  if (!deleted) co_return std::unexpected(CloudFailure(deleted.error()));
  // An answer of false is well-formed JSON but no confirmation, so it counts as an invalid
  // response and the sign-out is not reached.
  if (!*deleted) co_return std::unexpected(CloudFailure(CloudError::invalidResponse()));
  co_return co_await authorization.markSignedOut();
}

// Exchanges a recovery code for a session. The order is session, then recovery code, then marker:
// the signed-out marker is cleared only once both others are stored, so any failure before that
// leaves it in place.
QCoro::Task<std::expected<Authorization::SignedIn, CloudFailure>> recoverAccountOf(
    Authorization authorization, QString recoveryCode, std::optional<QString> accountNumber) {
  const CloudDeviceIdentity& identity = authorization.identity();
  const QString code = recoveryCode.trimmed();
  auto hash = co_await identity.deviceHash(false);
  if (!hash) co_return std::unexpected(CloudFailure(hash.error()));
  std::optional<StringMap> body =
      StringMap{{QStringLiteral("recoveryCode"), code}, {QStringLiteral("deviceHash"), *hash}};
  if (accountNumber) {
    const QString number = accountNumber->trimmed();
    // A number of nothing but spaces is left out of the request, just as if none had been given.
    if (!number.isEmpty()) body->insert(QStringLiteral("accountNumber"), number);
  }
  if (auto machine = identity.machineHash()) body->insert(QStringLiteral("machineHash"), *machine);
  const QString path = QStringLiteral("v1/account/recover");
  const std::optional<QString> noToken;
  // Sent without a token, so recovery needs no earlier sign-in on this computer.
  auto reply = co_await authorization.connection().perform(path, body, noToken, kNoHeaders);
  if (!reply) co_return std::unexpected(reply.error());
  auto saved = co_await authorization.saveSession(reply->body, SessionKind::device);
  if (!saved) co_return std::unexpected(saved.error());
  // A code the service hands out is the current one: the typed code stands in only for none.
  if (!saved->recoveryCode || saved->recoveryCode->isEmpty()) {
    // The service receives the code trimmed but in the case it was typed, while the stored copy is
    // upper case: " ab12 " is sent as "ab12" and kept as "AB12".
    const QString typed = code.toUpper();
    const QString key = identity.recoveryCodeKey();
    auto stored = co_await identity.credentials().write(typed, key);
    if (!stored) co_return std::unexpected(CloudFailure(stored.error()));
  }
  authorization.files().clearSignedOutMarker();
  // The result is what the service sent. A typed code that was stored above is not filled in here.
  co_return *saved;
}

// Needs neither a body nor a token. A failed request, a reply that is not a JSON object and a
// missing or mistyped flag all give nothing, so a caller can tell "not known" from a definite
// false.
QCoro::Task<std::optional<bool>> emailLoginAvailabilityOf(Authorization authorization) {
  const QString path = QStringLiteral("v1/email/status");
  const std::optional<StringMap> noBody;
  const std::optional<QString> noToken;
  auto reply = co_await authorization.connection().perform(path, noBody, noToken, kNoHeaders);
  if (!reply) co_return std::nullopt;
  auto object = json::parseObject(reply->body);
  if (!object) co_return std::nullopt;
  auto available = json::requireBool(*object, QStringLiteral("available"));
  if (!available) co_return std::nullopt;
  co_return *available;
}

// Asks the service to begin an e-mail sign-in. Nothing is stored, and the content of the reply is
// not read: getting a reply without an error is the whole success.
QCoro::Task<std::expected<void, CloudFailure>> startEmailLoginOf(Authorization authorization,
                                                                 QString email) {
  const CloudDeviceIdentity& identity = authorization.identity();
  const std::optional<QString> machine = identity.machineHash();
  // Unlike recovery and binding, the e-mail sign-in cannot go on without a machine hash, so it
  // stops before anything is sent.
  if (!machine) co_return std::unexpected(CloudFailure(machineUnavailable()));
  const std::optional<StringMap> body =
      StringMap{{QStringLiteral("email"), email.trimmed()},
                {QStringLiteral("language"), CloudEndpoint::languageValue(currentAppLanguage())},
                {QStringLiteral("machineHash"), *machine}};
  const QString path = QStringLiteral("v1/email/login/start");
  const std::optional<QString> noToken;
  auto reply = co_await authorization.connection().perform(path, body, noToken, kNoHeaders);
  if (!reply) co_return std::unexpected(reply.error());
  co_return std::expected<void, CloudFailure>();
}

// Completes the sign-in with the code from the e-mail. The address is trimmed as in
// startEmailLoginOf(), so stray spaces in either call do not make the two addresses differ.
QCoro::Task<std::expected<Account, CloudFailure>> verifyEmailLoginOf(Authorization authorization,
                                                                     QString email, QString code) {
  const CloudDeviceIdentity& identity = authorization.identity();
  const std::optional<QString> machine = identity.machineHash();
  if (!machine) co_return std::unexpected(CloudFailure(machineUnavailable()));
  auto hash = co_await identity.deviceHash(false);
  if (!hash) co_return std::unexpected(CloudFailure(hash.error()));
  const std::optional<StringMap> body = StringMap{{QStringLiteral("email"), email.trimmed()},
                                                  {QStringLiteral("code"), code.trimmed()},
                                                  {QStringLiteral("deviceHash"), *hash},
                                                  {QStringLiteral("machineHash"), *machine}};
  const QString path = QStringLiteral("v1/email/login/verify");
  const std::optional<QString> noToken;
  auto reply = co_await authorization.connection().perform(path, body, noToken, kNoHeaders);
  if (!reply) co_return std::unexpected(reply.error());
  auto saved = co_await authorization.saveSession(reply->body, SessionKind::device);
  if (!saved) co_return std::unexpected(saved.error());
  // Reached only when the session has been saved; a rejected code or a failed save leaves the
  // marker standing.
  authorization.files().clearSignedOutMarker();
  co_return saved->account;
}

// Begins binding an address to the account already signed in. The request is authorized, and the
// machine hash is merely added when there is one.
QCoro::Task<std::expected<void, CloudFailure>> startEmailBindingOf(Authorization authorization,
                                                                   QString email) {
  const CloudDeviceIdentity& identity = authorization.identity();
  std::optional<StringMap> body =
      StringMap{{QStringLiteral("email"), email.trimmed()},
                {QStringLiteral("language"), CloudEndpoint::languageValue(currentAppLanguage())}};
  if (auto machine = identity.machineHash()) body->insert(QStringLiteral("machineHash"), *machine);
  const QString path = QStringLiteral("v1/account/email/start");
  auto reply = co_await authorization.performAuthorized(path, body, kNoHeaders);
  if (!reply) co_return std::unexpected(reply.error());
  co_return std::expected<void, CloudFailure>();
}

// Gives back the account as the service reports it after the binding. No session is saved, since
// the one in use stays.
QCoro::Task<std::expected<Account, CloudFailure>> confirmEmailBindingOf(Authorization authorization,
                                                                        QString email,
                                                                        QString code) {
  const std::optional<StringMap> body = StringMap{{QStringLiteral("email"), email.trimmed()},
                                                  {QStringLiteral("code"), code.trimmed()}};
  const QString path = QStringLiteral("v1/account/email/confirm");
  auto reply = co_await authorization.performAuthorized(path, body, kNoHeaders);
  if (!reply) co_return std::unexpected(reply.error());
  co_return accountOfReply(reply->body);
}

QCoro::Task<std::expected<Account, CloudFailure>> unbindEmailOf(Authorization authorization) {
  // A body that is present but empty, which is not the same as the absent body of the availability
  // query.
  const std::optional<StringMap> body = StringMap();
  const QString path = QStringLiteral("v1/account/email/unbind");
  auto reply = co_await authorization.performAuthorized(path, body, kNoHeaders);
  if (!reply) co_return std::unexpected(reply.error());
  co_return accountOfReply(reply->body);
}

// Replaces the recovery code. Once the new code has been decoded and the rotation built, local
// trouble no longer fails the call: it is noted in localFailure and the code still reaches the
// caller, who can show it to the user.
QCoro::Task<std::expected<Endpoints::RecoveryCodeRotation, CloudFailure>> rotateRecoveryCodeOf(
    Authorization authorization) {
  const CloudDeviceIdentity& identity = authorization.identity();
  auto hash = co_await identity.deviceHash(false);
  if (!hash) co_return std::unexpected(CloudFailure(hash.error()));
  const std::optional<StringMap> body = StringMap{{QStringLiteral("deviceHash"), *hash}};
  const QString path = QStringLiteral("v1/account/recovery");
  auto reply = co_await authorization.performAuthorized(path, body, kNoHeaders);
  if (!reply) co_return std::unexpected(reply.error());
  auto object = replyObject(reply->body);
  if (!object) co_return std::unexpected(object.error());
  auto code = json::requireString(*object, QStringLiteral("recoveryCode"));
  if (!code) co_return std::unexpected(CloudFailure(code.error()));
  auto token = decodeNullableString(*object, QStringLiteral("token"));
  if (!token) co_return std::unexpected(CloudFailure(token.error()));

  // The service has already voided the old code: the new one is kept first and handed back
  // whatever happens to the session below.
  Endpoints::RecoveryCodeRotation rotation{*code, std::nullopt};
  const QString key = identity.recoveryCodeKey();
  auto stored = co_await identity.credentials().write(*code, key);
  // Noted instead of returned, so that a new session in the same reply is still saved below.
  if (!stored) rotation.localFailure = CloudFailure(stored.error());

  // Tests whether the reply has a token at all. Without one the saved session is left untouched.
  if (*token) {
    // The new token replaces the old one within the same kind of session. With no saved session to
    // take the kind from, it is device.
    const SessionKind kind =
        authorization.files().load().value_or(SavedSession{{}, SessionKind::device}).kind;
    auto session = Authorization::SignInReply::decode(reply->body);
    std::optional<CloudFailure> sessionFailure;
    if (!session) {
      sessionFailure = CloudFailure(session.error());
    } else if (!Authorization::isUsableToken(session->token)) {
      sessionFailure = CloudFailure(CloudError::invalidResponse());
    } else if (auto written = authorization.files().write(SavedSession{session->token, kind});
               !written) {
      sessionFailure = CloudFailure(written.error());
    }
    // The first failure wins: if both storing the code and saving the session fail, the caller
    // sees the one about the code, which cannot be fetched again by repeating the old one.
    if (sessionFailure && !rotation.localFailure) rotation.localFailure = sessionFailure;
  }
  co_return rotation;
}

}  // namespace

// Not a coroutine itself. The called function takes the authorization by value, so the returned
// task holds its own copy and does not read this object after the call.
QCoro::Task<std::expected<void, CloudFailure>> Endpoints::deleteAccount() const {
  return deleteAccountOf(authorization_);
}

QCoro::Task<std::expected<Authorization::SignedIn, CloudFailure>> Endpoints::recoverAccount(
    QString recoveryCode, std::optional<QString> accountNumber) const {
  // The strings are moved on into the coroutine's own parameters, which live as long as the task,
  // so the caller's arguments need not outlast the call.
  return recoverAccountOf(authorization_, std::move(recoveryCode), std::move(accountNumber));
}

QCoro::Task<std::optional<bool>> Endpoints::emailLoginAvailability() const {
  return emailLoginAvailabilityOf(authorization_);
}

QCoro::Task<std::expected<void, CloudFailure>> Endpoints::startEmailLogin(QString email) const {
  return startEmailLoginOf(authorization_, std::move(email));
}

QCoro::Task<std::expected<Account, CloudFailure>> Endpoints::verifyEmailLogin(QString email,
                                                                              QString code) const {
  return verifyEmailLoginOf(authorization_, std::move(email), std::move(code));
}

QCoro::Task<std::expected<void, CloudFailure>> Endpoints::startEmailBinding(QString email) const {
  return startEmailBindingOf(authorization_, std::move(email));
}

QCoro::Task<std::expected<Account, CloudFailure>> Endpoints::confirmEmailBinding(
    QString email, QString code) const {
  return confirmEmailBindingOf(authorization_, std::move(email), std::move(code));
}

QCoro::Task<std::expected<Account, CloudFailure>> Endpoints::unbindEmail() const {
  return unbindEmailOf(authorization_);
}

QCoro::Task<std::expected<Endpoints::RecoveryCodeRotation, CloudFailure>>
Endpoints::rotateRecoveryCode() const {
  // A returned value does not mean that everything was stored: callers have to look at
  // localFailure in the result as well.
  return rotateRecoveryCodeOf(authorization_);
}

}  // namespace orvane
