#include "ui/windows/app_update_checker.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <mutex>

#include "cloud/cloud_endpoint.h"
#include "foundation/background.h"
#include "foundation/cancellation.h"
#include "foundation/log.h"
#include "foundation/user_defaults.h"
#include "platform/net/http_transport.h"

namespace orvane {

namespace {

QString trimSpacesAndTabs(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

// A decimal integer with an optional sign and ASCII digits only.
std::optional<qint64> parsePiece(const QString& piece) {
  if (piece.isEmpty() || piece.size() > 6) return std::nullopt;
  qsizetype at = 0;
  bool negative = false;
  if (piece[0] == u'+' || piece[0] == u'-') {
    negative = piece[0] == u'-';
    at = 1;
  }
  if (at == piece.size()) return std::nullopt;
  qint64 value = 0;
  for (; at < piece.size(); ++at) {
    const char16_t c = piece[at].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  if (negative && value != 0) return std::nullopt;
  return value;
}

// The hourly wake-up asks again and again with the same base: one line says why nothing is sent.
void logRefusedBaseOnce(const QString& baseAddress) {
  static std::mutex lock;
  static QSet<QString> logged;
  {
    const std::lock_guard guard(lock);
    if (logged.contains(baseAddress)) return;
    logged.insert(baseAddress);
  }
  // A user part, a query or a fragment may hold a secret: they stay out of the log.
  const QUrl shown = QUrl(baseAddress.trimmed(), QUrl::TolerantMode)
                         .adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
  log::error(QStringLiteral("update"),
             QStringLiteral("No update check: the cloud base address \"%1\" is not https (or http "
                            "to this computer) or carries a user, a query or a fragment")
                 .arg(shown.toString()));
}

constexpr Duration kIdleTimeout = std::chrono::seconds(15);
constexpr Duration kWholeRequestTimeout = std::chrono::seconds(20);
// The reply is a version and two addresses; it runs at every start, signed in or not.
constexpr qsizetype kReplyLimit = 16 * 1024;

}  // namespace

std::optional<QList<qint64>> parseAppVersion(const QString& text) {
  const QStringList pieces = trimSpacesAndTabs(text).split(u'.');
  if (pieces.size() < 1 || pieces.size() > 4) return std::nullopt;
  QList<qint64> numbers;
  for (const QString& piece : pieces) {
    const auto number = parsePiece(piece);
    if (!number) return std::nullopt;
    numbers.append(*number);
  }
  return numbers;
}

std::optional<int> compareAppVersions(const QString& a, const QString& b) {
  const auto left = parseAppVersion(a);
  const auto right = parseAppVersion(b);
  if (!left || !right) return std::nullopt;
  const qsizetype count = std::max(left->size(), right->size());
  for (qsizetype i = 0; i < count; ++i) {
    const qint64 x = i < left->size() ? (*left)[i] : 0;
    const qint64 y = i < right->size() ? (*right)[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

std::optional<QUrl> updateDownloadUrl(const QString& text) {
  const QUrl url(text.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.scheme().toLower() != QLatin1String("https")) return std::nullopt;
  if (url.host().isEmpty()) return std::nullopt;
  if (!url.userName().isEmpty() || !url.password().isEmpty() || url.userInfo().contains(u'@')) {
    return std::nullopt;
  }
  // A bare "user@" leaves an empty user name in the authority.
  if (url.authority().contains(u'@')) return std::nullopt;
  return url;
}

std::expected<AppLatestRelease, UpdateCheckError> decodeLatestRelease(const QByteArray& body) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    return std::unexpected(UpdateCheckError::badBody);
  }
  const QJsonObject object = document.object();
  AppLatestRelease release;
  for (auto [key, field] : {std::pair{"latest", &release.latest}, std::pair{"min", &release.min},
                            std::pair{"url", &release.url}}) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString()) return std::unexpected(UpdateCheckError::badBody);
    *field = value.toString();
  }
  return release;
}

std::optional<QUrl> latestReleaseUrl(const QString& baseAddress) {
  const auto base = CloudEndpoint::checkedBaseUrl(baseAddress, CloudEndpoint::BasePath::any);
  if (!base) return std::nullopt;
  QUrl url = *base;
  // Encoded, so that an escaped "/" or "?" in the base's path stays one.
  QString path = url.path(QUrl::FullyEncoded);
  while (path.endsWith(u'/')) path.chop(1);
  url.setPath(path + QStringLiteral("/v1/app/latest"), QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  return url;
}

QCoro::Task<std::expected<AppLatestRelease, UpdateCheckError>> fetchLatestRelease(
    std::shared_ptr<platform::HttpTransport> transport, BackgroundPool& pool,
    Scheduler& scheduler) {
  const QString baseAddress = CloudEndpoint::configuredBaseUrlString();
  const std::optional<QUrl> url = latestReleaseUrl(baseAddress);
  if (!url) {
    logRefusedBaseOnce(baseAddress);
    co_return std::unexpected(UpdateCheckError::badUrl);
  }
  platform::HttpRequest request;
  request.method = "GET";
  request.url = *url;
  request.setHeader("Accept", "application/json");
  request.idleTimeout = kIdleTimeout;
  request.bodyLimit = kReplyLimit;

  const CancellationToken cancellation;
  TimerHandle deadline =
      scheduler.after(kWholeRequestTimeout, [cancellation] { cancellation.cancel(); });
  auto work = [transport, request](const CancellationToken& token) {
    return transport->send(request, token);
  };
  const auto response = co_await runInBackground(pool, cancellation, work);
  deadline.cancel();
  if (!response) co_return std::unexpected(UpdateCheckError::network);
  if (response->status < 200 || response->status > 299) {
    co_return std::unexpected(UpdateCheckError::badServerResponse);
  }
  co_return decodeLatestRelease(response->body);
}

AppUpdateChecker::AppUpdateChecker(UserDefaults& defaults, Scheduler& scheduler,
                                   CurrentVersion currentVersion, Fetch fetch, QObject* parent)
    : QObject(parent),
      defaults_(defaults),
      scheduler_(scheduler),
      currentVersion_(std::move(currentVersion)),
      fetch_(std::move(fetch)) {}

AppUpdateChecker::~AppUpdateChecker() { *alive_ = false; }

void AppUpdateChecker::start() {
  if (started_) return;
  started_ = true;
  wake();
}

void AppUpdateChecker::wake() {
  // A check still waiting for its answer is left to finish.
  if (!checkTask_ || checkTask_->isReady()) checkTask_.emplace(dueCheck());
  // The monotonic clock: the hourly wake-up keeps its pace whatever the wall clock does.
  wakeTimer_ = scheduler_.after(kWakeInterval, [this] { wake(); });
}

QCoro::Task<void> AppUpdateChecker::dueCheck() {
  const QDateTime now = scheduler_.wallNow();
  if (lastCheck_) {
    const qint64 elapsed = lastCheck_->secsTo(now);
    // A clock set back before the last check makes the check due.
    if (elapsed >= 0 && elapsed < kCheckIntervalSeconds) co_return;
  }
  lastCheck_ = now;
  if (!currentVersion_()) co_return;
  std::shared_ptr<bool> alive = alive_;
  const Fetch fetch = fetch_;
  auto fetched = co_await fetch();
  if (!*alive || !fetched) co_return;
  release_ = *fetched;
  recomputeNotice();
}

void AppUpdateChecker::recomputeNotice() {
  if (!release_) return setNotice(std::nullopt);
  const auto current = currentVersion_();
  if (!current) return setNotice(std::nullopt);
  const auto dismissed = defaults_.stringValue(QString::fromLatin1(kDismissedVersionKey));
  if (compareAppVersions(*current, release_->latest) != -1) return setNotice(std::nullopt);
  const auto download = updateDownloadUrl(release_->url);
  if (!download) return setNotice(std::nullopt);
  const bool required = compareAppVersions(*current, release_->min) == -1;
  if (required && dismissedRequiredThisLaunch_) return setNotice(std::nullopt);
  if (!required && dismissed && compareAppVersions(*dismissed, release_->latest) == 0) {
    return setNotice(std::nullopt);
  }
  setNotice(AppUpdateNotice{trimSpacesAndTabs(release_->latest), *download, required});
}

void AppUpdateChecker::dismiss() {
  if (!notice_) return;
  if (notice_->isRequired) {
    dismissedRequiredThisLaunch_ = true;
  } else {
    defaults_.set(QString::fromLatin1(kDismissedVersionKey), notice_->version);
  }
  setNotice(std::nullopt);
}

void AppUpdateChecker::setNotice(std::optional<AppUpdateNotice> notice) {
  if (notice == notice_) return;
  notice_ = std::move(notice);
  emit noticeChanged();
}

}  // namespace orvane
