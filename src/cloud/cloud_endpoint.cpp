/*
 * Decides which base address the client talks to, checks it, and builds requests and errors for
 * it. An address passes through checkedBaseUrl() before make() wraps it in an endpoint, and
 * makeRequest() then appends each call's path to it. On the way back, cloudError() turns a failed
 * reply's status and body into a CloudError.
 */
#include "cloud/cloud_endpoint.h"

#include <QStringList>

#include "cloud/account.h"
#include "foundation/env.h"
#include "foundation/json.h"

namespace orvane {

namespace {

const QString kDevelopmentBaseUrl = QStringLiteral("http://127.0.0.1:8787");

}  // namespace

// --- Base address -----------------------------------------------------------------------------

QString CloudEndpoint::configuredBaseUrlString() {
  // The environment comes first, then the address set at build time, then the local one. A value
  // of only blanks counts as not set and falls through to the next.
  if (auto fromEnvironment = env::value("ORVANE_API_URL")) {
    const QString trimmed = fromEnvironment->trimmed();
    if (!trimmed.isEmpty()) return trimmed;
  }
  const QString built = QStringLiteral(ORVANE_INFO_API_URL).trimmed();
  if (!built.isEmpty()) return built;
  return kDevelopmentBaseUrl;
}

QString CloudEndpoint::developmentBaseUrlString() { return kDevelopmentBaseUrl; }

std::expected<QUrl, CloudError> CloudEndpoint::checkedBaseUrl(const QString& text, BasePath path) {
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
  // An empty path and a single slash both mean the root.
  if (path == BasePath::rootOnly && !url.path().isEmpty() && url.path() != u"/") return invalid;
  return url;
}

std::expected<CloudEndpoint, CloudError> CloudEndpoint::make(const QString& baseAddress) {
  auto url = checkedBaseUrl(baseAddress);
  if (!url) return std::unexpected(url.error());
  return CloudEndpoint(*url);
}

QString CloudEndpoint::baseUrlString() const { return baseUrl_.toString(QUrl::FullyEncoded); }

// --- Requests ---------------------------------------------------------------------------------

platform::HttpRequest CloudEndpoint::makeRequest(const QString& path, const QByteArray& method,
                                                 const std::optional<QString>& token,
                                                 Duration timeout) const {
  QStringList pieces;
  // Splits at the first question mark only: v1/account/me?x=1 gives v1/account/me and x=1, and a
  // later question mark stays in the query.
  if (const qsizetype mark = path.indexOf(u'?'); mark >= 0) {
    pieces = {path.left(mark), path.mid(mark + 1)};
  } else {
    pieces = {path};
  }
  pieces.removeAll(QString());

  QUrl url = baseUrl_;
  if (!pieces.isEmpty()) {
    // The base's own path is kept, with exactly one slash at the joint: base path /api and /v1/x
    // give /api/v1/x. Reading it fully encoded and setting it in tolerant mode keeps an existing
    // %20 from being encoded again.
    QString joined = url.path(QUrl::FullyEncoded);
    if (!joined.endsWith(u'/')) joined += u'/';
    joined += pieces[0].startsWith(u'/') ? pieces[0].mid(1) : pieces[0];
    url.setPath(joined, QUrl::TolerantMode);
  }
  if (pieces.size() > 1) {
    // Tried on a copy, because a query that strict parsing refuses makes the whole QUrl invalid;
    // the address built so far is then used without it.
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

CloudError CloudEndpoint::cloudError(int status, const QByteArray& body) {
  auto object = json::parseObject(body);
  if (!object) return CloudError::http(status);
  auto code = json::requireString(*object, QStringLiteral("error"));
  // The reason is read only to check its form. If it cannot be decoded, the code is dropped too
  // and the error carries the status alone.
  auto reason = decodeNullableString(*object, QStringLiteral("reason"));
  if (!code || !reason) return CloudError::http(status);
  return CloudError::http(status, *code);
}

QString CloudEndpoint::languageValue(AppLanguage language) {
  // Without a default label the compiler can warn about a language that has no case. English
  // leaves the switch and shares the final return.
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
