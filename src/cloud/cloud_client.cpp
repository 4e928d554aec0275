#include "cloud/cloud_client.h"

#include <sys/random.h>
#include <unistd.h>

#include <QFileInfo>
#include <QJsonObject>
#include <cerrno>
#include <map>

#include "cloud/machine_identifier.h"
#include "cloud/sha256_hex.h"
#include "foundation/app_info.h"
#include "foundation/async_mutex.h"
#include "foundation/background.h"
#include "foundation/env.h"
#include "foundation/log.h"
#include "foundation/shared_flight.h"
#include "foundation/text.h"
#include "model/data_layout.h"
#include "platform/net/curl_http_transport.h"

namespace orvane {

namespace {

using Client = CloudClient;
using StringMap = CloudClient::StringMap;

const QString kLogCategory = QStringLiteral("cloud");
// Separates this use of the digest from every other; the same in every build.
const QString kDeviceHashPrefix = QStringLiteral("orvane-device-hash-v1:");
const QString kSessionsFolder = QStringLiteral("Cloud/sessions");
const QString kDevelopmentBaseUrl = QStringLiteral("http://127.0.0.1:8787");

// --- Files --------------------------------------------------------------------------------

std::expected<void, files::FileError> writeFileAtomically(const QByteArray& bytes,
                                                          const QString& path) {
  const QString folder = QFileInfo(path).path();
  if (auto made = files::makeDirectories(folder, 0700); !made) {
    return std::unexpected(made.error());
  }
  return files::writeAtomic(path, bytes, 0600);
}

std::expected<void, files::FileError> removeFile(const QString& path) {
  if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT) {
    return {};
  }
  return std::unexpected(files::FileError{files::FileError::Kind::writeFailed, errno, path, {}});
}

// --- Requests -----------------------------------------------------------------------------

QByteArray encodeBody(const StringMap& body) {
  QJsonObject object;
  for (auto it = body.cbegin(); it != body.cend(); ++it) {
    object.insert(it.key(), it.value());
  }
  return json::writeCompact(object).value_or(QByteArrayLiteral("{}"));
}

bool isUnauthorized(const CloudFailure& failure) {
  const CloudError* error = failure.cloudError();
  return error != nullptr && error->is(CloudError::Kind::http) && error->status() == 401;
}

// --- Device identity ----------------------------------------------------------------------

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

QCoro::Task<std::expected<QString, CloudError>> deviceHashOf(Client client, bool regenerate) {
  const QString key = Client::kDeviceSecretKey;
  if (!regenerate) {
    auto stored = co_await client.credentials().read(key);
    if (!stored) co_return std::unexpected(stored.error());
    if (isUsableSecret(*stored)) co_return hashOfSecret(**stored);
  }
  auto guard = co_await deviceSecretLock().lock();
  if (!regenerate) {
    // Another caller may have stored one while this one waited.
    auto stored = co_await client.credentials().read(key);
    if (!stored) co_return std::unexpected(stored.error());
    if (isUsableSecret(*stored)) co_return hashOfSecret(**stored);
  }
  const std::optional<QString> secret = newDeviceSecret();
  if (!secret) co_return std::unexpected(CloudError::invalidResponse());
  auto written = co_await client.credentials().write(*secret, key);
  if (!written) co_return std::unexpected(written.error());
  co_return hashOfSecret(*secret);
}

// --- Sign-in ------------------------------------------------------------------------------

using SignInResult = std::expected<Account, CloudFailure>;

QCoro::Task<SignInResult> signInOnce(Client client, bool ignoringSignOut) {
  if (!ignoringSignOut && client.hasSignedOutMarker()) {
    co_return std::unexpected(CloudFailure(CloudError::signedOut()));
  }
  auto hash = co_await client.deviceHash(ignoringSignOut);
  if (!hash) co_return std::unexpected(CloudFailure(hash.error()));
  std::optional<StringMap> body = StringMap{{QStringLiteral("deviceHash"), *hash}};
  if (auto machine = client.machineHash()) body->insert(QStringLiteral("machineHash"), *machine);
  const QString path = QStringLiteral("v1/device/session");
  const std::optional<QString> noToken;
  auto reply = co_await client.perform(path, body, noToken);
  if (!reply) co_return std::unexpected(reply.error());
  auto saved = co_await client.saveSession(reply->body, SessionKind::device);
  if (!saved) co_return std::unexpected(saved.error());
  client.clearSignedOutMarker();
  co_return saved->account;
}

// Sign-ins in progress, by base address and folder: a caller that finds one waits for it.
std::map<QString, std::shared_ptr<SharedFlight<SignInResult>>>& signInFlights() {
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
    if (auto it = flights.find(key); it != flights.end() && it->second == flight) {
      flights.erase(it);
    }
    if (!flight->isFinished()) {
      flight->finish(std::unexpected(CloudFailure(platform::TransportError{
          platform::TransportError::Kind::cancelled, QStringLiteral("sign-in abandoned")})));
    }
  }
};

QCoro::Task<SignInResult> coalescedSignIn(Client client) {
  const QString key = client.baseUrlString() + u'\n' + client.directory();
  auto& flights = signInFlights();
  if (auto it = flights.find(key); it != flights.end()) {
    auto flight = it->second;
    co_return co_await flight->wait();
  }
  FlightLeader leader{key, std::make_shared<SharedFlight<SignInResult>>()};
  flights.emplace(key, leader.flight);
  SignInResult result = co_await signInOnce(client, false);
  flights.erase(key);
  leader.flight->finish(result);
  co_return result;
}

QCoro::Task<std::expected<Client::SignedIn, CloudFailure>> saveSessionOf(Client client,
                                                                         QByteArray reply,
                                                                         SessionKind kind) {
  auto session = Client::Session::decode(reply);
  if (!session) co_return std::unexpected(CloudFailure(session.error()));
  if (!Client::isUsableToken(session->token)) {
    co_return std::unexpected(CloudFailure(CloudError::invalidResponse()));
  }
  if (session->recoveryCode && !session->recoveryCode->isEmpty()) {
    auto stored =
        co_await client.credentials().write(*session->recoveryCode, client.recoveryCodeKey());
    if (!stored) co_return std::unexpected(CloudFailure(stored.error()));
  }
  if (auto written = client.writeSavedSession(SavedSession{session->token, kind}); !written) {
    co_return std::unexpected(CloudFailure(written.error()));
  }
  co_return Client::SignedIn{session->account, session->recoveryCode};
}

// --- Calls --------------------------------------------------------------------------------

QCoro::Task<std::expected<platform::HttpResponse, CloudFailure>> performCall(
    Client client, QString path, std::optional<StringMap> body, std::optional<QString> token,
    StringMap headers) {
  const QByteArray method = body ? QByteArrayLiteral("POST") : QByteArrayLiteral("GET");
  platform::HttpRequest request = client.makeRequest(path, method, token, Client::kJsonCallTimeout);
  for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
    request.setHeader(it.key().toUtf8(), it.value().toUtf8());
  }
  if (body) request.body = encodeBody(*body);
  auto transport = client.transport();
  auto send = [transport, request] { return transport->send(request, CancellationToken()); };
  auto reply = co_await runInBackground(client.httpPool(), send);
  if (!reply) {
    log::info(kLogCategory, QStringLiteral("%1 %2: %3")
                                .arg(QString::fromLatin1(method), path,
                                     platform::TransportError::kindName(reply.error().kind)));
    co_return std::unexpected(CloudFailure(reply.error()));
  }
  if (reply->status < 100) {
    co_return std::unexpected(CloudFailure(CloudError::invalidResponse()));
  }
  if (reply->status >= 200 && reply->status <= 299) co_return std::move(*reply);
  co_return std::unexpected(CloudFailure(Client::cloudError(reply->status, reply->body)));
}

QCoro::Task<std::expected<platform::HttpResponse, CloudFailure>> performAuthorizedCall(
    Client client, QString path, std::optional<StringMap> body, StringMap headers) {
  std::optional<SavedSession> saved = client.loadSavedSession();
  if (!saved) {
    if (client.hasSignedOutMarker()) {
      co_return std::unexpected(CloudFailure(CloudError::signedOut()));
    }
    auto signedIn = co_await client.startDeviceSession(false);
    if (!signedIn) co_return std::unexpected(signedIn.error());
    saved = client.loadSavedSession();
    if (!saved) co_return std::unexpected(CloudFailure(CloudError::signInRequired()));
  }
  const std::optional<QString> firstToken = saved->token;
  auto first = co_await client.perform(path, body, firstToken, headers);
  if (first || !isUnauthorized(first.error())) co_return first;

  // One renewal, and only for a device session.
  const std::optional<SavedSession> current = client.loadSavedSession();
  if (current && current->kind == SessionKind::email) co_return first;
  auto renewed = co_await client.startDeviceSession(false);
  if (!renewed) co_return std::unexpected(renewed.error());
  const std::optional<SavedSession> after = client.loadSavedSession();
  if (!after) co_return std::unexpected(CloudFailure(CloudError::signInRequired()));
  const std::optional<QString> secondToken = after->token;
  co_return co_await client.perform(path, body, secondToken, headers);
}

QCoro::Task<std::expected<QString, CloudFailure>> renewToken(Client client) {
  const std::optional<SavedSession> saved = client.loadSavedSession();
  if (saved && saved->kind == SessionKind::email) {
    co_return std::unexpected(CloudFailure(CloudError::http(401)));
  }
  auto signedIn = co_await client.startDeviceSession(false);
  if (!signedIn) co_return std::unexpected(signedIn.error());
  const std::optional<SavedSession> after = client.loadSavedSession();
  if (!after) co_return std::unexpected(CloudFailure(CloudError::signInRequired()));
  co_return after->token;
}

QCoro::Task<std::expected<void, CloudFailure>> localSignOut(Client client) {
  const QByteArray marker = QByteArrayLiteral("signed-out");
  if (auto written = writeFileAtomically(marker, client.signedOutMarkerPath()); !written) {
    co_return std::unexpected(CloudFailure(written.error()));
  }
  if (auto removed = client.removeSessionToken(); !removed) {
    co_return std::unexpected(CloudFailure(removed.error()));
  }
  const QString secretKey = Client::kDeviceSecretKey;
  auto secretGone = co_await client.credentials().remove(secretKey);
  if (!secretGone) co_return std::unexpected(CloudFailure(secretGone.error()));
  const QString codeKey = client.recoveryCodeKey();
  auto codeGone = co_await client.credentials().remove(codeKey);
  if (!codeGone) co_return std::unexpected(CloudFailure(codeGone.error()));
  co_return std::expected<void, CloudFailure>();
}

QCoro::Task<std::expected<void, CloudFailure>> signOutOf(Client client) {
  bool tellService = client.loadSavedSession().has_value();
  if (!tellService) {
    const QString secretKey = Client::kDeviceSecretKey;
    auto secret = co_await client.credentials().read(secretKey);
    tellService = secret && secret->has_value();
  }
  if (tellService) {
    auto hash = co_await client.deviceHash(false);
    if (!hash) co_return std::unexpected(CloudFailure(hash.error()));
    const QString path = QStringLiteral("v1/account/logout");
    const std::optional<StringMap> body = StringMap{{QStringLiteral("deviceHash"), *hash}};
    const StringMap noHeaders;
    auto reply = co_await client.performAuthorized(path, body, noHeaders);
    // signedOut means an earlier local sign-out stopped half-way: finish it.
    if (!reply && !isUnauthorized(reply.error()) &&
        !reply.error().is(CloudError::Kind::signedOut)) {
      co_return std::unexpected(reply.error());
    }
  }
  co_return co_await client.markSignedOut();
}

}  // namespace

// --- Session reply ----------------------------------------------------------------------------

std::expected<Client::Session, json::JsonError> Client::Session::decode(const QByteArray& bytes) {
  auto object = json::parseObject(bytes);
  if (!object) return std::unexpected(object.error());
  auto token = json::requireString(*object, QStringLiteral("token"));
  if (!token) return std::unexpected(token.error());
  auto account = Account::fromField(*object, QStringLiteral("account"));
  if (!account) return std::unexpected(account.error());
  auto code = decodeNullableString(*object, QStringLiteral("recoveryCode"));
  if (!code) return std::unexpected(code.error());
  return Session{*token, *account, *code};
}

// --- Base address -----------------------------------------------------------------------------

QString Client::configuredBaseUrlString() {
  if (auto fromEnvironment = env::value("ORVANE_API_URL")) {
    const QString trimmed = fromEnvironment->trimmed();
    if (!trimmed.isEmpty()) return trimmed;
  }
  const QString built = QStringLiteral(ORVANE_INFO_API_URL).trimmed();
  if (!built.isEmpty()) return built;
  return kDevelopmentBaseUrl;
}

QString Client::developmentBaseUrlString() { return kDevelopmentBaseUrl; }

std::expected<QUrl, CloudError> Client::checkedBaseUrl(const QString& text) {
  const auto invalid = std::unexpected(CloudError::invalidEndpoint());
  const QString trimmed = text.trimmed();
  const QUrl url(trimmed, QUrl::StrictMode);
  if (trimmed.isEmpty() || !url.isValid()) return invalid;
  // QUrl lowercases the scheme; the check is on the scheme as written.
  const QString scheme = trimmed.left(trimmed.indexOf(u':'));
  const QString host = url.host().toLower();
  if (host.isEmpty()) return invalid;
  const bool loopback = host == u"127.0.0.1" || host == u"localhost" || host == u"::1";
  if (scheme != u"https" && !(scheme == u"http" && loopback)) return invalid;
  // An '@' anywhere in the authority is a user part, even an empty one.
  const qsizetype authorityStart = trimmed.indexOf(QStringLiteral("//"));
  const QString authority =
      authorityStart < 0 ? QString() : trimmed.mid(authorityStart + 2).section(u'/', 0, 0);
  if (authority.contains(u'@') || !url.userName().isEmpty() || !url.password().isEmpty()) {
    return invalid;
  }
  if (url.hasQuery() || url.hasFragment()) return invalid;
  if (!url.path().isEmpty() && url.path() != u"/") return invalid;
  return url;
}

// --- Building ---------------------------------------------------------------------------------

Client::CloudClient(QUrl baseUrl, std::shared_ptr<const CloudClientServices> services)
    : baseUrl_(std::move(baseUrl)), services_(std::move(services)) {}

QString Client::standardDirectory() {
  const QString identifier = app_info::bundleIdentifier();
  return DataLayout::applicationSupportFolder(identifier.isEmpty() ? QStringLiteral("unbundled")
                                                                   : identifier);
}

std::expected<Client, CloudError> Client::make(Scheduler& scheduler) {
  static auto* httpPool = &BackgroundPool::longCalls();
  return make(configuredBaseUrlString(),
              CloudClientServices{.transport = platform::CurlHttpTransport::shared(),
                                  .httpPool = httpPool,
                                  .credentials = CredentialAccess::secretService(scheduler),
                                  .machineHash = &machineIdentifierHash,
                                  .directory = standardDirectory()});
}

std::expected<Client, CloudError> Client::make(const QString& baseAddress,
                                               CloudClientServices services) {
  auto url = checkedBaseUrl(baseAddress);
  if (!url) return std::unexpected(url.error());
  return Client(*url, std::make_shared<const CloudClientServices>(std::move(services)));
}

QString Client::baseUrlString() const { return baseUrl_.toString(QUrl::FullyEncoded); }

std::optional<QString> Client::machineHash() const {
  return services_->machineHash ? services_->machineHash() : std::nullopt;
}

// --- Requests ---------------------------------------------------------------------------------

platform::HttpRequest Client::makeRequest(const QString& path, const QByteArray& method,
                                          const std::optional<QString>& token,
                                          Duration timeout) const {
  QStringList pieces;
  if (const qsizetype mark = path.indexOf(u'?'); mark >= 0) {
    pieces = {path.left(mark), path.mid(mark + 1)};
  } else {
    pieces = {path};
  }
  pieces.removeAll(QString());

  QUrl url = baseUrl_;
  if (!pieces.isEmpty()) {
    QString joined = url.path(QUrl::FullyEncoded);
    if (!joined.endsWith(u'/')) joined += u'/';
    joined += pieces[0].startsWith(u'/') ? pieces[0].mid(1) : pieces[0];
    url.setPath(joined, QUrl::TolerantMode);
  }
  if (pieces.size() > 1) {
    QUrl withQuery = url;
    withQuery.setQuery(pieces[1], QUrl::StrictMode);
    if (withQuery.isValid()) url = withQuery;
  }

  platform::HttpRequest request;
  request.method = method;
  request.url = url;
  request.idleTimeout = timeout;
  request.setHeader("Accept", "application/json");
  if (method == "POST") request.setHeader("Content-Type", "application/json");
  if (token) request.setHeader("Authorization", "Bearer " + token->toUtf8());
  return request;
}

QCoro::Task<std::expected<platform::HttpResponse, CloudFailure>> Client::perform(
    QString path, std::optional<StringMap> body, std::optional<QString> token,
    StringMap headers) const {
  return performCall(*this, std::move(path), std::move(body), std::move(token), std::move(headers));
}

CloudError Client::cloudError(int status, const QByteArray& body) {
  auto object = json::parseObject(body);
  if (!object) return CloudError::http(status);
  auto code = json::requireString(*object, QStringLiteral("error"));
  auto reason = decodeNullableString(*object, QStringLiteral("reason"));
  if (!code || !reason) return CloudError::http(status);
  return CloudError::http(status, *code);
}

// --- Device identity --------------------------------------------------------------------------

QString Client::recoveryCodeKey() const {
  return QStringLiteral("recovery-code-") + sha256Hex(baseUrlString());
}

QCoro::Task<std::expected<QString, CloudError>> Client::deviceHash(bool regenerate) const {
  return deviceHashOf(*this, regenerate);
}

// --- Saved session ----------------------------------------------------------------------------

QString Client::sessionFilePath(const QString& suffix) const {
  return directory() + u'/' + kSessionsFolder + u'/' + sha256Hex(baseUrlString()) + suffix;
}

QString Client::sessionTokenFilePath() const { return sessionFilePath(QStringLiteral(".token")); }

QString Client::signedOutMarkerPath() const {
  return sessionFilePath(QStringLiteral(".signed-out"));
}

std::optional<SavedSession> Client::loadSavedSession() const {
  auto bytes = files::readAll(sessionTokenFilePath());
  if (!bytes) return std::nullopt;
  return SavedSession::decode(*bytes);
}

bool Client::hasSignedOutMarker() const {
  return ::access(QFile::encodeName(signedOutMarkerPath()).constData(), F_OK) == 0;
}

bool Client::isUsableToken(const QString& token) {
  if (token.isEmpty()) return false;
  return std::all_of(token.begin(), token.end(),
                     [](QChar c) { return c.unicode() >= 33 && c.unicode() <= 126; });
}

QCoro::Task<std::expected<Client::SignedIn, CloudFailure>> Client::saveSession(
    QByteArray reply, SessionKind kind) const {
  return saveSessionOf(*this, std::move(reply), kind);
}

std::expected<void, files::FileError> Client::writeSavedSession(const SavedSession& session) const {
  return writeFileAtomically(session.encode(), sessionTokenFilePath());
}

QCoro::Task<std::expected<Account, CloudFailure>> Client::startDeviceSession(
    bool ignoringSignOut) const {
  if (ignoringSignOut) return signInOnce(*this, true);
  return coalescedSignIn(*this);
}

QCoro::Task<std::expected<platform::HttpResponse, CloudFailure>> Client::performAuthorized(
    QString path, std::optional<StringMap> body, StringMap headers) const {
  return performAuthorizedCall(*this, std::move(path), std::move(body), std::move(headers));
}

QCoro::Task<std::expected<QString, CloudFailure>> Client::renewedSessionToken() const {
  return renewToken(*this);
}

QCoro::Task<std::expected<void, CloudFailure>> Client::signOut() const { return signOutOf(*this); }

QCoro::Task<std::expected<void, CloudFailure>> Client::markSignedOut() const {
  return localSignOut(*this);
}

std::expected<void, files::FileError> Client::removeSessionToken() const {
  return removeFile(sessionTokenFilePath());
}

void Client::clearSignedOutMarker() const { (void)removeFile(signedOutMarkerPath()); }

QString Client::languageValue(AppLanguage language) {
  switch (language) {
    case AppLanguage::korean:
      return QStringLiteral("ko");
    case AppLanguage::japanese:
      return QStringLiteral("ja");
    case AppLanguage::simplifiedChinese:
      return QStringLiteral("zh-Hans");
    case AppLanguage::traditionalChinese:
      return QStringLiteral("zh-Hant");
    case AppLanguage::english:
      break;
  }
  return QStringLiteral("en");
}

}  // namespace orvane
