#include "ui/windows/app_update_checker.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <deque>

#include "foundation/user_defaults.h"
#include "support/manual_scheduler_fixture.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

using Result = std::expected<AppLatestRelease, UpdateCheckError>;

TEST(AppVersionTest, Grammar) {
  const std::vector<std::pair<const char*, std::optional<QList<qint64>>>> cases = {
      {"1", QList<qint64>{1}},
      {"1.2.3.4", QList<qint64>{1, 2, 3, 4}},
      {" \t1.3 ", QList<qint64>{1, 3}},
      {"+1.2", QList<qint64>{1, 2}},
      {"-0.1", QList<qint64>{0, 1}},
      {"000001.999999", QList<qint64>{1, 999999}},
      {"", std::nullopt},
      {"1..2", std::nullopt},
      {"1.2.", std::nullopt},
      {".1", std::nullopt},
      {"1.2.3.4.5", std::nullopt},
      {"1234567", std::nullopt},
      {"1.a", std::nullopt},
      {"1.-1", std::nullopt},
      {"+", std::nullopt},
      {"1.+", std::nullopt},
      {"1.2\n", std::nullopt},
      {"1 .2", std::nullopt},
      {"٣.٢", std::nullopt},
      {"１.２", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(parseAppVersion(QString::fromUtf8(text)), expected) << text;
  }
}

TEST(AppVersionTest, Comparison) {
  const std::vector<std::tuple<const char*, const char*, std::optional<int>>> cases = {
      {"1.2", "1.2.0", 0},          {"1.9", "1.10", -1},     {"1.10", "1.9", 1},
      {"1.2", "1.3", -1},           {"2", "1.99.99", 1},     {" 1.3 ", "1.3", 0},
      {"1.2", "1.a", std::nullopt}, {"", "1", std::nullopt},
  };
  for (const auto& [a, b, expected] : cases) {
    EXPECT_EQ(compareAppVersions(QString::fromUtf8(a), QString::fromUtf8(b)), expected)
        << a << " vs " << b;
  }
}

TEST(AppVersionTest, DownloadAddresses) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {"https://example.com/orvane.deb", true},
      {"  https://example.com/x\n", true},
      {"HTTPS://example.com/x", true},
      {"http://example.com/x", false},
      {"https://user@example.com/x", false},
      {"https://user:secret@example.com/x", false},
      {"https:///x", false},
      {"ftp://example.com/x", false},
      {"not an address", false},
      {"", false},
  };
  for (const auto& [text, accepted] : cases) {
    EXPECT_EQ(updateDownloadUrl(QString::fromUtf8(text)).has_value(), accepted) << text;
  }
}

TEST(AppVersionTest, TheLatestReleaseIsAskedBelowTheBaseAndItsPath) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"https://updates.example.com/orvane", "https://updates.example.com/orvane/v1/app/latest"},
      {"https://updates.example.com/orvane/", "https://updates.example.com/orvane/v1/app/latest"},
      {" https://updates.example.com/a/b//\n", "https://updates.example.com/a/b/v1/app/latest"},
      {"https://updates.example.com", "https://updates.example.com/v1/app/latest"},
      {"https://updates.example.com/", "https://updates.example.com/v1/app/latest"},
      {"https://updates.example.com:8443/a%2Fb",
       "https://updates.example.com:8443/a%2Fb/v1/app/latest"},
      {"http://127.0.0.1:8787", "http://127.0.0.1:8787/v1/app/latest"},
      {"http://localhost/orvane", "http://localhost/orvane/v1/app/latest"},
      {"http://[::1]:9000/orvane/", "http://[::1]:9000/orvane/v1/app/latest"},
      // Refused: nothing is sent.
      {"http://updates.example.com/orvane", nullptr},
      {"ftp://127.0.0.1/orvane", nullptr},
      {"HTTPS://updates.example.com", nullptr},
      {"https://updates.example.com/orvane?channel=beta", nullptr},
      {"https://updates.example.com/orvane#latest", nullptr},
      {"https://me@updates.example.com/orvane", nullptr},
      {"https://me:secret@updates.example.com", nullptr},
      {"https:///orvane", nullptr},
      {"updates.example.com/orvane", nullptr},
      {"   ", nullptr},
  };
  for (const auto& [base, expected] : cases) {
    const std::optional<QUrl> url = latestReleaseUrl(QString::fromUtf8(base));
    if (!expected) {
      EXPECT_EQ(url, std::nullopt) << base;
      continue;
    }
    ASSERT_TRUE(url) << base;
    EXPECT_EQ(url->toString(QUrl::FullyEncoded), QString::fromUtf8(expected)) << base;
  }
}

TEST(AppVersionTest, ReleaseBodies) {
  EXPECT_EQ(decodeLatestRelease(R"({"latest":"1.3","min":"1.0","url":"https://e.com","x":1})"),
            (Result{AppLatestRelease{"1.3", "1.0", "https://e.com"}}));
  for (const char* body :
       {R"({"latest":"1.3","url":"https://e.com"})",
        R"({"latest":1.3,"min":"1.0","url":"https://e.com"})", R"(["1.3"])", "not json", ""}) {
    EXPECT_EQ(decodeLatestRelease(body), std::unexpected(UpdateCheckError::badBody)) << body;
  }
}

class AppUpdateCheckerTest : public test::ManualSchedulerTest {
 protected:
  void SetUp() override {
    scheduler.setWallNow(QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC));
  }
  std::unique_ptr<AppUpdateChecker> make() {
    return std::make_unique<AppUpdateChecker>(
        *defaults, scheduler, [this] { return running; },
        [this]() -> QCoro::Task<Result> {
          ++fetches;
          Result result = answers.empty() ? Result{std::unexpected(UpdateCheckError::network)}
                                          : answers.front();
          if (answers.size() > 1) answers.pop_front();
          co_return result;
        });
  }
  static Result release(const char* latest, const char* min,
                        const char* url = "https://example.com/orvane.deb") {
    return AppLatestRelease{latest, min, url};
  }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  std::optional<QString> running = QStringLiteral("1.2");
  std::deque<Result> answers;
  int fetches = 0;
};

TEST_F(AppUpdateCheckerTest, NoticesByVersion) {
  struct Case {
    const char* running;
    Result answer;
    std::optional<AppUpdateNotice> notice;
  };
  const QUrl url(QStringLiteral("https://example.com/orvane.deb"));
  const std::vector<Case> cases = {
      {"1.2", release("1.2.0", "1.0"), std::nullopt},
      {"1.9", release("1.10", "1.0"), AppUpdateNotice{"1.10", url, false}},
      {"1.2", release("1.3", "1.3"), AppUpdateNotice{"1.3", url, true}},
      {"1.2", release(" 1.3\t", "1.0"), AppUpdateNotice{"1.3", url, false}},
      {"1.2", release("1.3", "x"), AppUpdateNotice{"1.3", url, false}},
      {"1.2", release("1..3", "1.0"), std::nullopt},
      {"1.a", release("1.3", "1.0"), std::nullopt},
      {"1.2", release("1.3", "1.0", "http://example.com/x"), std::nullopt},
      {"1.2", release("1.3", "1.0", "https://me@example.com/x"), std::nullopt},
  };
  for (const Case& c : cases) {
    running = QString::fromUtf8(c.running);
    answers = {c.answer};
    auto checker = make();
    checker->start();
    scheduler.runPending();
    EXPECT_EQ(checker->notice(), c.notice) << c.running << " " << c.answer->latest.toStdString();
  }
}

TEST_F(AppUpdateCheckerTest, OneRequestPerDayWhileWakingHourly) {
  answers = {release("1.3", "1.0")};
  auto checker = make();
  checker->start();
  checker->start();
  scheduler.runPending();
  EXPECT_EQ(fetches, 1);
  for (int hour = 1; hour <= 23; ++hour) advance(3600);
  EXPECT_EQ(fetches, 1);
  advance(3600);
  EXPECT_EQ(fetches, 2);
}

TEST_F(AppUpdateCheckerTest, AClockSetBackMakesTheCheckDue) {
  auto checker = make();
  checker->start();
  scheduler.runPending();
  EXPECT_EQ(fetches, 1);  // a failed request also waits a day
  advance(3600);
  EXPECT_EQ(fetches, 1);
  scheduler.setWallNow(scheduler.wallNow().addDays(-1));
  advance(3600);
  EXPECT_EQ(fetches, 2);
}

TEST_F(AppUpdateCheckerTest, NoRunningVersionSendsNothing) {
  running.reset();
  auto checker = make();
  checker->start();
  advance(48 * 3600);
  EXPECT_EQ(fetches, 0);
  EXPECT_EQ(checker->notice(), std::nullopt);
}

TEST_F(AppUpdateCheckerTest, DismissingAnOptionalNoticeHidesThatVersionOnly) {
  answers = {release("1.3", "1.0"), release("1.3.0", "1.0"), release("1.4", "1.0")};
  auto checker = make();
  QSignalSpy changed(checker.get(), &AppUpdateChecker::noticeChanged);
  checker->start();
  scheduler.runPending();
  ASSERT_TRUE(checker->notice());
  checker->dismiss();
  EXPECT_EQ(checker->notice(), std::nullopt);
  EXPECT_EQ(defaults->stringValue(AppUpdateChecker::kDismissedVersionKey), "1.3");
  advance(24 * 3600);
  EXPECT_EQ(fetches, 2);
  EXPECT_EQ(checker->notice(), std::nullopt);  // 1.3.0 is 1.3
  advance(24 * 3600);
  ASSERT_TRUE(checker->notice());
  EXPECT_EQ(checker->notice()->version, "1.4");
  EXPECT_EQ(changed.count(), 3);
  checker->dismiss();
  checker->dismiss();  // nothing shown: nothing happens
  EXPECT_EQ(changed.count(), 4);
}

TEST_F(AppUpdateCheckerTest, ARequiredNoticeIsHiddenForThisLaunchOnly) {
  answers = {release("1.3", "1.3")};
  auto checker = make();
  checker->start();
  scheduler.runPending();
  ASSERT_TRUE(checker->notice() && checker->notice()->isRequired);
  checker->dismiss();
  EXPECT_FALSE(defaults->contains(AppUpdateChecker::kDismissedVersionKey));
  advance(24 * 3600);
  EXPECT_EQ(fetches, 2);
  EXPECT_EQ(checker->notice(), std::nullopt);

  auto relaunched = make();
  relaunched->start();
  scheduler.runPending();
  ASSERT_TRUE(relaunched->notice());
  EXPECT_TRUE(relaunched->notice()->isRequired);
}

TEST_F(AppUpdateCheckerTest, AFailedRequestKeepsTheNotice) {
  answers = {release("1.3", "1.0"), std::unexpected(UpdateCheckError::badServerResponse)};
  auto checker = make();
  checker->start();
  scheduler.runPending();
  const auto shown = checker->notice();
  ASSERT_TRUE(shown);
  advance(24 * 3600);
  EXPECT_EQ(fetches, 2);
  EXPECT_EQ(checker->notice(), shown);
  EXPECT_EQ(checker->release(), release("1.3", "1.0").value());
}

}  // namespace
}  // namespace orvane
