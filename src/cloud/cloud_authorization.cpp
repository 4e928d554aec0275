/*
 * Obtains, stores, renews and clears the session token that cloud calls carry. The public methods
 * hand a copy of the object to free coroutines, whose frames then own what they use across
 * suspensions. An authorized call loads the saved session, signs the device in if there is none,
 * and after a 401 may sign in again and repeat the request once. Sign-ins that respect the
 * signed-out marker share one flight per service and folder. Sign-out writes that marker before
 * erasing anything, and the marker then blocks automatic sign-ins until a forced one succeeds.
 */
#include "cloud/cloud_authorization.h"

#include <algorithm>
#include <map>
#include <memory>

#include "foundation/shared_flight.h"

namespace orvane {

namespace {

using Authorization = CloudAuthorization;
using StringMap = CloudAuthorization::StringMap;

// Failures that hold no cloud error, such as a transport error, give false. The kind is tested
// before the status, so only an HTTP failure can match.
bool isUnauthorized(const CloudFailure& failure) {
  const CloudError* error = failure.cloudError();
  return error != nullptr && error->is(CloudError::Kind::http) && error->status() == 401;
}

// --- Sign-in ------------------------------------------------------------------------------

using SignInResult = std::expected<Account, CloudFailure>;

QCoro::Task<SignInResult> signInOnce(Authorization authorization, bool ignoringSignOut) {
  const SavedSessionFiles& files = authorization.files();
  const CloudDeviceIdentity& identity = authorization.identity();
  // Only a sign-in that was explicitly asked to ignore the sign-out may pass the marker; an
  // automatic one stops here, before any request.
  if (!ignoringSignOut && files.hasSignedOutMarker()) {
    co_return std::unexpected(CloudFailure(CloudError::signedOut()));
  }
  auto hash = co_await identity.deviceHash(ignoringSignOut);
  if (!hash) co_return std::unexpected(CloudFailure(hash.error()));
  std::optional<StringMap> body = StringMap{{QStringLiteral("deviceHash"), *hash}};
  // The machine hash is optional; without one the request goes out with the device hash alone.
  if (auto machine = identity.machineHash()) body->insert(QStringLiteral("machineHash"), *machine);
  const QString path = QStringLiteral("v1/device/session");
  const std::optional<QString> noToken;
  auto reply = co_await authorization.connection().perform(path, body, noToken);
  if (!reply) co_return std::unexpected(reply.error());
  auto saved = co_await authorization.saveSession(reply->body, SessionKind::device);
  if (!saved) co_return std::unexpected(saved.error());
  // Cleared only after the session is stored, so a sign-in that fails earlier leaves the user
  // signed out.
  files.clearSignedOutMarker();
  co_return saved->account;
}

// Sign-ins in progress, by base address and folder: a caller that finds one waits for it.
std::map<QString, std::shared_ptr<SharedFlight<SignInResult>>>& signInFlights() {
  // One map serves the whole process and has no lock of its own, so coalesced sign-ins must not
  // run on several threads at once.
  static std::map<QString, std::shared_ptr<SharedFlight<SignInResult>>> flights;
  return flights;
}

// Ends the flight even when its leader's frame is destroyed half-way, so that nobody waits
// for ever and the next caller starts afresh.
struct FlightLeader {
  QString key;
  std::shared_ptr<SharedFlight<SignInResult>> flight;

  ~FlightLeader() {
    auto& flights = signInFlights();
    // The pointer comparison matters after a normal finish: by then another caller may have
    // registered a new flight under the same key, and that one must stay.
    if (auto it = flights.find(key); it != flights.end() && it->second == flight) {
      flights.erase(it);
    }
    // Still unfinished here means the leader's coroutine ended before it had a result. The waiters
    // then get a cancelled transport error.
    if (!flight->isFinished()) {
      flight->finish(std::unexpected(CloudFailure(platform::TransportError{
          platform::TransportError::Kind::cancelled, QStringLiteral("sign-in abandoned")})));
    }
  }
};

QCoro::Task<SignInResult> coalescedSignIn(Authorization authorization) {
  // The newline keeps the two parts apart, so different pairs of address and folder do not run
  // together into one key.
  const QString key = authorization.connection().endpoint().baseUrlString() + u'\n' +
                      authorization.files().directory();
  auto& flights = signInFlights();
  if (auto it = flights.find(key); it != flights.end()) {
    // The copied pointer keeps the flight alive while waiting, since the leader drops the map's
    // entry when it is done.
    auto flight = it->second;
    co_return co_await flight->wait();
  }
  FlightLeader leader{key, std::make_shared<SharedFlight<SignInResult>>()};
  flights.emplace(key, leader.flight);
  SignInResult result = co_await signInOnce(authorization, false);
  // The entry goes before the waiters are released; otherwise one that resumes and signs in again
  // at once would find the finished flight and get the old result.
  flights.erase(key);
  leader.flight->finish(result);
  co_return result;
}

QCoro::Task<std::expected<Authorization::SignedIn, CloudFailure>> saveSessionOf(
    Authorization authorization, QByteArray reply, SessionKind kind) {
  auto session = Authorization::SignInReply::decode(reply);
  if (!session) co_return std::unexpected(CloudFailure(session.error()));
  // A token that could not stand in a request header is refused before anything is stored.
  if (!Authorization::isUsableToken(session->token)) {
    co_return std::unexpected(CloudFailure(CloudError::invalidResponse()));
  }
  // The recovery code is stored before the session. If that fails, no session is written and the
  // sign-in is reported as failed, rather than leaving a session whose code was lost. An empty
  // code is not stored.
  if (session->recoveryCode && !session->recoveryCode->isEmpty()) {
    const CloudDeviceIdentity& identity = authorization.identity();
    auto stored =
        co_await identity.credentials().write(*session->recoveryCode, identity.recoveryCodeKey());
    if (!stored) co_return std::unexpected(CloudFailure(stored.error()));
  }
  if (auto written = authorization.files().write(SavedSession{session->token, kind}); !written) {
    co_return std::unexpected(CloudFailure(written.error()));
  }
  co_return Authorization::SignedIn{session->account, session->recoveryCode};
}

// --- Calls --------------------------------------------------------------------------------

QCoro::Task<std::expected<platform::HttpResponse, CloudFailure>> performAuthorizedCall(
    Authorization authorization, QString path, std::optional<StringMap> body, StringMap headers) {
  const SavedSessionFiles& files = authorization.files();
  std::optional<SavedSession> saved = files.load();
  // With no saved session the marker decides: signed out gives an error at once, otherwise a
  // device sign-in runs. The session is then read back from the files because the sign-in returns
  // only the account.
  if (!saved) {
    if (files.hasSignedOutMarker()) {
      co_return std::unexpected(CloudFailure(CloudError::signedOut()));
    }
    auto signedIn = co_await authorization.startDeviceSession(false);
    if (!signedIn) co_return std::unexpected(signedIn.error());
    saved = files.load();
    if (!saved) co_return std::unexpected(CloudFailure(CloudError::signInRequired()));
  }
  const std::optional<QString> firstToken = saved->token;
  // Path, body and headers are passed without being moved from, as the same request may have to be
  // sent again below.
  auto first = co_await authorization.connection().perform(path, body, firstToken, headers);
  if (first || !isUnauthorized(first.error())) co_return first;

  // One renewal, and only for a device session.
  const std::optional<SavedSession> current = files.load();
  if (current && current->kind == SessionKind::email) co_return first;
  auto renewed = co_await authorization.startDeviceSession(false);
  if (!renewed) co_return std::unexpected(renewed.error());
  const std::optional<SavedSession> after = files.load();
  if (!after) co_return std::unexpected(CloudFailure(CloudError::signInRequired()));
  const std::optional<QString> secondToken = after->token;
  // This result is final, even if it is another 401, so one call sends the request at most twice.
  co_return co_await authorization.connection().perform(path, body, secondToken, headers);
}

// For an email session the 401 is made up locally, without a request, so that callers see the same
// failure as when the service rejects the token.
QCoro::Task<std::expected<QString, CloudFailure>> renewToken(Authorization authorization) {
  const std::optional<SavedSession> saved = authorization.files().load();
  if (saved && saved->kind == SessionKind::email) {
    co_return std::unexpected(CloudFailure(CloudError::http(401)));
  }
  auto signedIn = co_await authorization.startDeviceSession(false);
  if (!signedIn) co_return std::unexpected(signedIn.error());
  const std::optional<SavedSession> after = authorization.files().load();
  if (!after) co_return std::unexpected(CloudFailure(CloudError::signInRequired()));
  co_return after->token;
}

// --- Sign-out -----------------------------------------------------------------------------

QCoro::Task<std::expected<void, CloudFailure>> localSignOut(Authorization authorization) {
  const SavedSessionFiles& files = authorization.files();
  // The marker must come first. If a later removal fails, it still keeps automatic sign-ins from
  // undoing the sign-out, and a repeated sign-out can remove what is left.
  if (auto written = files.writeSignedOutMarker(); !written) {
    co_return std::unexpected(CloudFailure(written.error()));
  }
  if (auto removed = files.removeToken(); !removed) {
    co_return std::unexpected(CloudFailure(removed.error()));
  }
  const CloudDeviceIdentity& identity = authorization.identity();
  const QString secretKey = CloudDeviceIdentity::kDeviceSecretKey;
  auto secretGone = co_await identity.credentials().remove(secretKey);
  if (!secretGone) co_return std::unexpected(CloudFailure(secretGone.error()));
  const QString codeKey = identity.recoveryCodeKey();
  auto codeGone = co_await identity.credentials().remove(codeKey);
  if (!codeGone) co_return std::unexpected(CloudFailure(codeGone.error()));
  co_return std::expected<void, CloudFailure>();
}

QCoro::Task<std::expected<void, CloudFailure>> signOutOf(Authorization authorization) {
  const CloudDeviceIdentity& identity = authorization.identity();
  // The service is told only if this device has something to sign out: a saved session or a device
  // secret. A failed read of the secret counts as having none.
  bool tellService = authorization.files().load().has_value();
  if (!tellService) {
    const QString secretKey = CloudDeviceIdentity::kDeviceSecretKey;
    auto secret = co_await identity.credentials().read(secretKey);
    tellService = secret && secret->has_value();
  }
  if (tellService) {
    auto hash = co_await identity.deviceHash(false);
    if (!hash) co_return std::unexpected(CloudFailure(hash.error()));
    const QString path = QStringLiteral("v1/account/logout");
    const std::optional<StringMap> body = StringMap{{QStringLiteral("deviceHash"), *hash}};
    const StringMap noHeaders;
    // With a secret but neither session nor marker, this call first signs the device in to get a
    // token for the logout.
    auto reply = co_await authorization.performAuthorized(path, body, noHeaders);
    // signedOut means an earlier local sign-out stopped half-way: finish it.
    if (!reply && !isUnauthorized(reply.error()) &&
        !reply.error().is(CloudError::Kind::signedOut)) {
      // Other failures, such as a lost connection, stop before anything local is erased, so the
      // sign-out can be tried again. A 401 does not stop it, as the service no longer accepts the
      // session anyway.
      co_return std::unexpected(reply.error());
    }
  }
  co_return co_await authorization.markSignedOut();
}

}  // namespace

// The first field that fails to decode ends the work with its own error, so a reply is never half
// accepted.
std::expected<Authorization::SignInReply, json::JsonError> Authorization::SignInReply::decode(
    const QByteArray& bytes) {
  auto object = json::parseObject(bytes);
  if (!object) return std::unexpected(object.error());
  auto token = json::requireString(*object, QStringLiteral("token"));
  if (!token) return std::unexpected(token.error());
  auto account = Account::fromField(*object, QStringLiteral("account"));
  if (!account) return std::unexpected(account.error());
  auto code = decodeNullableString(*object, QStringLiteral("recoveryCode"));
  if (!code) return std::unexpected(code.error());
  return SignInReply{*token, *account, *code};
}

Authorization::CloudAuthorization(CloudConnection connection, CloudDeviceIdentity identity,
                                  SavedSessionFiles files)
    : connection_(std::move(connection)),
      identity_(std::move(identity)),
      files_(std::move(files)) {}

// Accepts the codes 33 to 126, that is printable ASCII without the space: "ab.1" passes, while "a
// b" fails on code 32 and a line break on code 10. The empty token needs its own test because
// all_of is true for an empty range.
bool Authorization::isUsableToken(const QString& token) {
  if (token.isEmpty()) return false;
  return std::all_of(token.begin(), token.end(),
                     [](QChar c) { return c.unicode() >= 33 && c.unicode() <= 126; });
}

QCoro::Task<std::expected<Authorization::SignedIn, CloudFailure>> Authorization::saveSession(
    QByteArray reply, SessionKind kind) const {
  return saveSessionOf(*this, std::move(reply), kind);
}

// A forced sign-in runs on its own. Joining a shared flight would be wrong for it, since those
// flights respect the marker and could end in signedOut.
QCoro::Task<std::expected<Account, CloudFailure>> Authorization::startDeviceSession(
    bool ignoringSignOut) const {
  if (ignoringSignOut) return signInOnce(*this, true);
  return coalescedSignIn(*this);
}

QCoro::Task<std::expected<platform::HttpResponse, CloudFailure>> Authorization::performAuthorized(
    QString path, std::optional<StringMap> body, StringMap headers) const {
  return performAuthorizedCall(*this, std::move(path), std::move(body), std::move(headers));
}

QCoro::Task<std::expected<QString, CloudFailure>> Authorization::renewedSessionToken() const {
  return renewToken(*this);
}

QCoro::Task<std::expected<void, CloudFailure>> Authorization::signOut() const {
  return signOutOf(*this);
}

// Clears only the local state and sends no request; signOut() ends with this step after the
// service has been told or had nothing to be told.
QCoro::Task<std::expected<void, CloudFailure>> Authorization::markSignedOut() const {
  return localSignOut(*this);
}

}  // namespace orvane
