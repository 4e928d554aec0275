// The account endpoints of the cloud client: deletion, recovery, e-mail sign-in and binding,
// and the renewal of the recovery code.

#include "cloud/cloud_client.h"

namespace orvane {

namespace {

using Client = CloudClient;
using StringMap = CloudClient::StringMap;

const StringMap kNoHeaders;

// Made locally when there is no machine identifier. Status 0 sets it apart from a real HTTP reply.
// The two e-mail sign-in steps use it because they require the identifier; the other calls simply
// leave the field out.
CloudError machineUnavailable() {
  return CloudError::http(0, QStringLiteral("machine_unavailable"));
}

std::expected<QJsonObject, CloudFailure> replyObject(const QByteArray& reply) {
  auto object = json::parseObject(reply);
  if (!object) return std::unexpected(CloudFailure(object.error()));
  return *object;
}

// Reads the nested "account" object, as in {"account":{"accountNumber":"A-1"}}. Nothing is saved:
// the binding calls that use this keep their current session.
std::expected<Account, CloudFailure> accountOfReply(const QByteArray& reply) {
  auto object = replyObject(reply);
  if (!object) return std::unexpected(object.error());
  auto account = Account::fromField(*object, QStringLiteral("account"));
  if (!account) return std::unexpected(CloudFailure(account.error()));
  return *account;
}

// Takes the client by value, like every coroutine here, so its copy lives in the coroutine frame
// and the caller's object may go away while a request runs.
QCoro::Task<std::expected<void, CloudFailure>> deleteAccountOf(Client client) {
  auto hash = co_await client.deviceHash(false);
  if (!hash) co_return std::unexpected(CloudFailure(hash.error()));
  std::optional<StringMap> body = StringMap{{QStringLiteral("confirm"), QStringLiteral("delete")},
                                            {QStringLiteral("deviceHash"), *hash}};
  if (auto machine = client.machineHash()) body->insert(QStringLiteral("machineHash"), *machine);
  const QString path = QStringLiteral("v1/account/delete");
  auto reply = co_await client.performAuthorized(path, body, kNoHeaders);
  if (!reply) co_return std::unexpected(reply.error());
  auto object = replyObject(reply->body);
  if (!object) co_return std::unexpected(object.error());
  // An HTTP success alone does not count. A missing or non-boolean "deleted" is a decoding error
  // and false is an invalid response; in both cases the local session stays as it is.
  auto deleted = json::requireBool(*object, QStringLiteral("deleted"));
  if (!deleted) co_return std::unexpected(CloudFailure(deleted.error()));
  if (!*deleted) co_return std::unexpected(CloudFailure(CloudError::invalidResponse()));
  // Runs only once the service has confirmed the deletion. An error from here is about local
  // removal, so it does not mean that the account still exists; markSignedOut can be repeated.
  co_return co_await client.markSignedOut();
}

// Sent without a token, since recovery has to work on a computer that has no session. The reply is
// itself a sign-in reply and becomes the new session.
QCoro::Task<std::expected<Client::SignedIn, CloudFailure>> recoverAccountOf(
    Client client, QString recoveryCode, std::optional<QString> accountNumber) {
  const QString code = recoveryCode.trimmed();
  auto hash = co_await client.deviceHash(false);
  if (!hash) co_return std::unexpected(CloudFailure(hash.error()));
  std::optional<StringMap> body =
      StringMap{{QStringLiteral("recoveryCode"), code}, {QStringLiteral("deviceHash"), *hash}};
  if (accountNumber) {
    const QString number = accountNumber->trimmed();
    // A blank number is treated as not given: "  " adds no field, while " A-1 " is sent as "A-1".
    if (!number.isEmpty()) body->insert(QStringLiteral("accountNumber"), number);
  }
  if (auto machine = client.machineHash()) body->insert(QStringLiteral("machineHash"), *machine);
  const QString path = QStringLiteral("v1/account/recover");
  const std::optional<QString> noToken;
  auto reply = co_await client.perform(path, body, noToken, kNoHeaders);
  if (!reply) co_return std::unexpected(reply.error());
  // Stores the reply's recovery code too if there is one, before the token. The block below
  // therefore has work to do only when the reply has none.
  auto saved = co_await client.saveSession(reply->body, SessionKind::device);
  if (!saved) co_return std::unexpected(saved.error());
  // A code the service hands out is the current one: the typed code stands in only for none.
  if (!saved->recoveryCode || saved->recoveryCode->isEmpty()) {
    // The service gets the code as typed apart from the trimming; only the kept copy is in
    // capitals. " rc-1 " is sent as "rc-1" and stored as "RC-1". The returned value still carries
    // no code in this case.
    const QString typed = code.toUpper();
    const QString key = client.recoveryCodeKey();
    auto stored = co_await client.credentials().write(typed, key);
    if (!stored) co_return std::unexpected(CloudFailure(stored.error()));
  }
  // Comes last, after the session and the code are both kept; each earlier failure returns before
  // reaching it.
  client.clearSignedOutMarker();
  co_return *saved;
}

// Three results: true or false is the service's own answer, and nullopt means that it is not
// known, whether the request failed, the reply was not a JSON object or "available" was not a
// boolean. Callers must not read nullopt as false.
QCoro::Task<std::optional<bool>> emailLoginAvailabilityOf(Client client) {
  const QString path = QStringLiteral("v1/email/status");
  const std::optional<StringMap> noBody;
  const std::optional<QString> noToken;
  auto reply = co_await client.perform(path, noBody, noToken, kNoHeaders);
  if (!reply) co_return std::nullopt;
  auto object = json::parseObject(reply->body);
  if (!object) co_return std::nullopt;
  auto available = json::requireBool(*object, QStringLiteral("available"));
  if (!available) co_return std::nullopt;
  co_return *available;
}

QCoro::Task<std::expected<void, CloudFailure>> startEmailLoginOf(Client client, QString email) {
  const std::optional<QString> machine = client.machineHash();
  // Refused before anything is sent, as the request cannot be made without the identifier.
  if (!machine) co_return std::unexpected(CloudFailure(machineUnavailable()));
  const std::optional<StringMap> body =
      StringMap{{QStringLiteral("email"), email.trimmed()},
                {QStringLiteral("language"), Client::languageValue(currentAppLanguage())},
                {QStringLiteral("machineHash"), *machine}};
  const QString path = QStringLiteral("v1/email/login/start");
  const std::optional<QString> noToken;
  auto reply = co_await client.perform(path, body, noToken, kNoHeaders);
  if (!reply) co_return std::unexpected(reply.error());
  co_return std::expected<void, CloudFailure>();
}

QCoro::Task<std::expected<Account, CloudFailure>> verifyEmailLoginOf(Client client, QString email,
                                                                     QString code) {
  // Checked before the device hash is asked for, so a refusal here neither waits for the keyring
  // nor causes a device secret to be made.
  const std::optional<QString> machine = client.machineHash();
  if (!machine) co_return std::unexpected(CloudFailure(machineUnavailable()));
  auto hash = co_await client.deviceHash(false);
  if (!hash) co_return std::unexpected(CloudFailure(hash.error()));
  // The e-mail is trimmed in the same way as in startEmailLoginOf, so both steps name the same
  // address even if the user's input had spaces around it.
  const std::optional<StringMap> body = StringMap{{QStringLiteral("email"), email.trimmed()},
                                                  {QStringLiteral("code"), code.trimmed()},
                                                  {QStringLiteral("deviceHash"), *hash},
                                                  {QStringLiteral("machineHash"), *machine}};
  const QString path = QStringLiteral("v1/email/login/verify");
  const std::optional<QString> noToken;
  auto reply = co_await client.perform(path, body, noToken, kNoHeaders);
  if (!reply) co_return std::unexpected(reply.error());
  auto saved = co_await client.saveSession(reply->body, SessionKind::device);
  if (!saved) co_return std::unexpected(saved.error());
  client.clearSignedOutMarker();
  co_return saved->account;
}

// Binds an address to the account that is signed in, hence the authorised call, which also brings
// the sign-in and the renewal after a 401. The machine identifier is optional here.
QCoro::Task<std::expected<void, CloudFailure>> startEmailBindingOf(Client client, QString email) {
  std::optional<StringMap> body =
      StringMap{{QStringLiteral("email"), email.trimmed()},
                {QStringLiteral("language"), Client::languageValue(currentAppLanguage())}};
  if (auto machine = client.machineHash()) body->insert(QStringLiteral("machineHash"), *machine);
  const QString path = QStringLiteral("v1/account/email/start");
  auto reply = co_await client.performAuthorized(path, body, kNoHeaders);
  if (!reply) co_return std::unexpected(reply.error());
  co_return std::expected<void, CloudFailure>();
}

QCoro::Task<std::expected<Account, CloudFailure>> confirmEmailBindingOf(Client client,
                                                                        QString email,
                                                                        QString code) {
  const std::optional<StringMap> body = StringMap{{QStringLiteral("email"), email.trimmed()},
                                                  {QStringLiteral("code"), code.trimmed()}};
  const QString path = QStringLiteral("v1/account/email/confirm");
  auto reply = co_await client.performAuthorized(path, body, kNoHeaders);
  if (!reply) co_return std::unexpected(reply.error());
  co_return accountOfReply(reply->body);
}

QCoro::Task<std::expected<Account, CloudFailure>> unbindEmailOf(Client client) {
  // An empty map is still a body; nullopt would mean that there is none.
  const std::optional<StringMap> body = StringMap();
  const QString path = QStringLiteral("v1/account/email/unbind");
  auto reply = co_await client.performAuthorized(path, body, kNoHeaders);
  if (!reply) co_return std::unexpected(reply.error());
  co_return accountOfReply(reply->body);
}

// Fails only as long as there is no new code to hand over. Once the reply has been decoded,
// trouble with the keyring or the session file is reported in localFailure and the result itself
// counts as a success.
QCoro::Task<std::expected<Client::RecoveryCodeRotation, CloudFailure>> rotateRecoveryCodeOf(
    Client client) {
  auto hash = co_await client.deviceHash(false);
  if (!hash) co_return std::unexpected(CloudFailure(hash.error()));
  const std::optional<StringMap> body = StringMap{{QStringLiteral("deviceHash"), *hash}};
  const QString path = QStringLiteral("v1/account/recovery");
  auto reply = co_await client.performAuthorized(path, body, kNoHeaders);
  if (!reply) co_return std::unexpected(reply.error());
  auto object = replyObject(reply->body);
  if (!object) co_return std::unexpected(object.error());
  auto code = json::requireString(*object, QStringLiteral("recoveryCode"));
  if (!code) co_return std::unexpected(CloudFailure(code.error()));
  auto token = decodeNullableString(*object, QStringLiteral("token"));
  if (!token) co_return std::unexpected(CloudFailure(token.error()));

  // The service has already voided the old code: the new one is kept first and handed back
  // whatever happens to the session below.
  Client::RecoveryCodeRotation rotation{*code, std::nullopt};
  const QString key = client.recoveryCodeKey();
  auto stored = co_await client.credentials().write(*code, key);
  // Recorded instead of returned: the caller must still receive the code, which may now exist
  // nowhere else on this computer.
  if (!stored) rotation.localFailure = CloudFailure(stored.error());

  // The service may send a new token along with the code. If it does not, the saved session stays
  // untouched.
  if (*token) {
    // The new token takes over the kind of the saved session. An e-mail session turned into a
    // device session would be renewed after a 401 by a device sign-in. Device is assumed only when
    // no session can be loaded.
    const SessionKind kind =
        client.loadSavedSession().value_or(SavedSession{{}, SessionKind::device}).kind;
    // Decodes the whole reply as a session, which asks for more than the token read above.
    // Decoding and the token check both come before the write, so a bad reply cannot replace a
    // working session.
    auto session = Client::Session::decode(reply->body);
    std::optional<CloudFailure> sessionFailure;
    if (!session) {
      sessionFailure = CloudFailure(session.error());
    } else if (!Client::isUsableToken(session->token)) {
      sessionFailure = CloudFailure(CloudError::invalidResponse());
    } else if (auto written = client.writeSavedSession(SavedSession{session->token, kind});
               !written) {
      sessionFailure = CloudFailure(written.error());
    }
    // The first failure wins. If the keyring and the session both fail, the caller hears of the
    // keyring, because the lost code matters more than a token that can be renewed.
    if (sessionFailure && !rotation.localFailure) rotation.localFailure = sessionFailure;
  }
  co_return rotation;
}

}  // namespace

// Not a coroutine itself: it copies *this into the coroutine's parameter during the call, so
// nothing that runs later refers back to this object. The methods below work the same way.
QCoro::Task<std::expected<void, CloudFailure>> Client::deleteAccount() const {
  return deleteAccountOf(*this);
}

// The strings are moved into by-value parameters, so the coroutine owns them across its
// suspensions.
QCoro::Task<std::expected<Client::SignedIn, CloudFailure>> Client::recoverAccount(
    QString recoveryCode, std::optional<QString> accountNumber) const {
  return recoverAccountOf(*this, std::move(recoveryCode), std::move(accountNumber));
}

QCoro::Task<std::optional<bool>> Client::emailLoginAvailability() const {
  return emailLoginAvailabilityOf(*this);
}

QCoro::Task<std::expected<void, CloudFailure>> Client::startEmailLogin(QString email) const {
  return startEmailLoginOf(*this, std::move(email));
}

QCoro::Task<std::expected<Account, CloudFailure>> Client::verifyEmailLogin(QString email,
                                                                           QString code) const {
  return verifyEmailLoginOf(*this, std::move(email), std::move(code));
}

QCoro::Task<std::expected<void, CloudFailure>> Client::startEmailBinding(QString email) const {
  return startEmailBindingOf(*this, std::move(email));
}

QCoro::Task<std::expected<Account, CloudFailure>> Client::confirmEmailBinding(QString email,
                                                                              QString code) const {
  return confirmEmailBindingOf(*this, std::move(email), std::move(code));
}

QCoro::Task<std::expected<Account, CloudFailure>> Client::unbindEmail() const {
  return unbindEmailOf(*this);
}

QCoro::Task<std::expected<Client::RecoveryCodeRotation, CloudFailure>> Client::rotateRecoveryCode()
    const {
  return rotateRecoveryCodeOf(*this);
}

}  // namespace orvane
