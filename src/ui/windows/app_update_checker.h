#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/scheduler.h"

namespace orvane {

class BackgroundPool;
class UserDefaults;

namespace platform {
class HttpTransport;
}

// The newest release as the cloud service announces it.
struct AppLatestRelease {
  QString latest;
  QString min;  // a running version below it must update
  QString url;  // where to download it

  bool operator==(const AppLatestRelease&) const = default;
};

// The update offer the banner shows.
struct AppUpdateNotice {
  QString version;
  QUrl downloadUrl;
  bool isRequired = false;

  bool operator==(const AppUpdateNotice&) const = default;
};

enum class UpdateCheckError {
  badUrl,             // the configured base address is not one we send to
  network,            // the transfer failed or timed out
  badServerResponse,  // a status outside 200-299
  badBody,            // not an object with the three text members
};

// "1.2.3": one to four dot-separated pieces of at most six ASCII characters, each a decimal
// integer with an optional sign and not negative; spaces and tabs around the whole are ignored.
// None for anything else.
std::optional<QList<qint64>> parseAppVersion(const QString& text);
// Less (-1), equal (0) or greater (1), missing pieces counting as 0; none when either side is
// not a version.
std::optional<int> compareAppVersions(const QString& a, const QString& b);
// An https address with a host and no user or password; none otherwise.
std::optional<QUrl> updateDownloadUrl(const QString& text);
// The body of the latest-release answer.
std::expected<AppLatestRelease, UpdateCheckError> decodeLatestRelease(const QByteArray& body);

// Where the latest release is asked for: "v1/app/latest" below the base address, with exactly
// one "/" between them. The base passes the cloud client's check (https, or http to loopback;
// no user, query or fragment) except that it may lie below a path. None when it does not.
std::optional<QUrl> latestReleaseUrl(const QString& baseAddress);

// Asks the cloud service for the latest release: GET latestReleaseUrl() of the configured base
// address with only an Accept header, on `pool`; 15 s without progress or 20 s in all fail it.
// A base that is refused sends nothing; it is logged the first time.
QCoro::Task<std::expected<AppLatestRelease, UpdateCheckError>> fetchLatestRelease(
    std::shared_ptr<platform::HttpTransport> transport, BackgroundPool& pool, Scheduler& scheduler);

// Tells the user when a newer release exists: wakes every hour on the monotonic clock and asks
// the service at most once per 24 hours of wall-clock time (a clock set back makes the check
// due again); nothing is kept on disk, so each launch asks once at start. A failed request
// keeps the notice as it was. Only the request runs off the main thread.
class AppUpdateChecker final : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kDismissedVersionKey = "orvane.update.dismissedVersion";
  static constexpr Duration kWakeInterval = std::chrono::hours(1);
  static constexpr qint64 kCheckIntervalSeconds = 24 * 60 * 60;

  using CurrentVersion = std::function<std::optional<QString>()>;
  using Fetch = std::function<QCoro::Task<std::expected<AppLatestRelease, UpdateCheckError>>()>;

  // `defaults` and `scheduler` must outlive the checker.
  AppUpdateChecker(UserDefaults& defaults, Scheduler& scheduler, CurrentVersion currentVersion,
                   Fetch fetch, QObject* parent = nullptr);
  ~AppUpdateChecker() override;

  // Starts the hourly wake-up; the first check runs at once. A second call does nothing.
  void start();
  const std::optional<AppUpdateNotice>& notice() const { return notice_; }
  const std::optional<AppLatestRelease>& release() const { return release_; }
  // Hides the notice: an optional one until another version is announced, a required one for
  // this launch.
  void dismiss();

 signals:
  void noticeChanged();

 private:
  void wake();
  QCoro::Task<void> dueCheck();
  void recomputeNotice();
  void setNotice(std::optional<AppUpdateNotice> notice);

  UserDefaults& defaults_;
  Scheduler& scheduler_;
  CurrentVersion currentVersion_;
  Fetch fetch_;
  std::optional<AppUpdateNotice> notice_;
  std::optional<AppLatestRelease> release_;
  std::optional<QDateTime> lastCheck_;
  bool dismissedRequiredThisLaunch_ = false;
  bool started_ = false;
  TimerHandle wakeTimer_;
  std::optional<QCoro::Task<>> checkTask_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvane
