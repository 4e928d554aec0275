#include <gtest/gtest.h>

#include "foundation/background.h"
#include "foundation/env.h"
#include "foundation/user_defaults.h"
#include "platform/net/curl_http_transport.h"
#include "support/event_pump.h"
#include "support/fake_cloud_server.h"
#include "support/log_capture.h"
#include "support/manual_scheduler_fixture.h"
#include "support/qt_printing.h"
#include "ui/windows/app_update_checker.h"

namespace orvane {
namespace {

using test::ScriptedReply;

constexpr const char* kPath = "/v1/app/latest";

// The checker against the loopback fake service, the request sent by the real transport on the
// scheduler's inline pool, so that virtual time drives everything.
class AppUpdateCheckerCloudTest : public test::ManualSchedulerTest {
 protected:
  void SetUp() override {
    scheduler.setWallNow(QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC));
  }
  std::unique_ptr<AppUpdateChecker> make() {
    return std::make_unique<AppUpdateChecker>(
        *defaults, scheduler, [] { return std::optional<QString>(QStringLiteral("1.2")); },
        [this] {
          return fetchLatestRelease(platform::CurlHttpTransport::shared(), pool, scheduler);
        });
  }
  static ScriptedReply answer(const char* latest, const char* min) {
    return ScriptedReply::json(
        200, QStringLiteral(R"({"latest":"%1","min":"%2","url":"https://example.com/orvane.deb"})")
                 .arg(QString::fromUtf8(latest), QString::fromUtf8(min))
                 .toUtf8());
  }
  size_t requestCount() const { return server.requests(kPath).size(); }

  BackgroundPool pool{scheduler};
  test::FakeCloudServer server;
  env::ScopedOverride base{"ORVANE_API_URL", server.baseUrl()};
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
};

TEST_F(AppUpdateCheckerCloudTest, OneRequestAtStartThenOneADayWithOnlyAnAcceptHeader) {
  server.script("GET", kPath, {answer("1.3", "1.0")});
  auto checker = make();
  checker->start();
  scheduler.runPending();
  ASSERT_EQ(requestCount(), 1u);
  ASSERT_TRUE(checker->notice());
  EXPECT_EQ(checker->notice()->version, "1.3");
  EXPECT_FALSE(checker->notice()->isRequired);
  const test::RecordedRequest request = server.requests(kPath).front();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.header("Accept"), "application/json");
  EXPECT_EQ(request.header("Authorization"), std::nullopt);

  for (int hour = 1; hour <= 23; ++hour) advance(3600);
  EXPECT_EQ(requestCount(), 1u);
  advance(3600);
  EXPECT_EQ(requestCount(), 2u);
  // The wall clock set back: the next hourly wake asks again.
  scheduler.setWallNow(scheduler.wallNow().addDays(-1));
  advance(3600);
  EXPECT_EQ(requestCount(), 3u);
}

TEST_F(AppUpdateCheckerCloudTest, DismissalByVersionAndRequiredForThisLaunch) {
  server.script(
      "GET", kPath,
      {answer("1.3", "1.0"), answer("1.3.0", "1.0"), answer("1.4", "1.4"), answer("1.4", "1.4")});
  auto checker = make();
  checker->start();
  scheduler.runPending();
  checker->dismiss();
  advance(24 * 3600);
  EXPECT_EQ(requestCount(), 2u);
  EXPECT_EQ(checker->notice(), std::nullopt);
  advance(24 * 3600);
  ASSERT_TRUE(checker->notice());
  EXPECT_EQ(checker->notice()->version, "1.4");
  EXPECT_TRUE(checker->notice()->isRequired);
  checker->dismiss();
  advance(24 * 3600);
  EXPECT_EQ(requestCount(), 4u);
  EXPECT_EQ(checker->notice(), std::nullopt);
}

TEST_F(AppUpdateCheckerCloudTest, FailedAnswersLeaveTheNotice) {
  const std::vector<std::pair<const char*, ScriptedReply>> failures = {
      {"304", ScriptedReply::json(304, "")},
      {"500", ScriptedReply::json(500, R"({"error":"oops"})")},
      {"302", ScriptedReply::redirect(302, "https://example.com/elsewhere")},
      {"no min", ScriptedReply::json(200, R"({"latest":"1.5","url":"https://example.com/x"})")},
      {"wrong types",
       ScriptedReply::json(200, R"({"latest":1.5,"min":"1.0","url":"https://e.com"})")},
      {"bad JSON", ScriptedReply::json(200, "{latest")},
  };
  server.script("GET", kPath, {answer("1.3", "1.0")});
  auto checker = make();
  checker->start();
  scheduler.runPending();
  const auto shown = checker->notice();
  ASSERT_TRUE(shown);
  size_t expectedRequests = 1;
  for (const auto& [name, reply] : failures) {
    server.script("GET", kPath, {reply});
    advance(24 * 3600);
    EXPECT_EQ(requestCount(), ++expectedRequests) << name;
    EXPECT_EQ(checker->notice(), shown) << name;
  }
}

TEST_F(AppUpdateCheckerCloudTest, ABaseAddressWeDoNotSendToSendsNothing) {
  const env::ScopedOverride plain("ORVANE_API_URL", QStringLiteral("http://example.com"));
  const auto result = test::runUntilDone(
      fetchLatestRelease(platform::CurlHttpTransport::shared(), pool, scheduler), scheduler);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, std::unexpected(UpdateCheckError::badUrl));
  EXPECT_EQ(server.requests().size(), 0u);
}

TEST_F(AppUpdateCheckerCloudTest, ABaseBelowAPathIsAskedBelowIt) {
  const env::ScopedOverride below("ORVANE_API_URL", server.baseUrl() + QStringLiteral("/orvane/"));
  server.script("GET", "/orvane/v1/app/latest", {answer("1.3", "1.0")});
  auto checker = make();
  checker->start();
  scheduler.runPending();
  EXPECT_EQ(server.requests("/orvane/v1/app/latest").size(), 1u);
  EXPECT_EQ(requestCount(), 0u);
  ASSERT_TRUE(checker->notice());
  EXPECT_EQ(checker->notice()->version, "1.3");
}

// The checker wakes every hour: a refused base says so once, and keeps its secret.
TEST_F(AppUpdateCheckerCloudTest, ARefusedBaseIsLoggedOnceWithoutItsUserPart) {
  const test::LogCapture logs;
  const env::ScopedOverride refused("ORVANE_API_URL",
                                    QStringLiteral("http://me:hunter2@updates.example.com/orvane"));
  auto checker = make();
  checker->start();
  scheduler.runPending();
  for (int day = 1; day <= 3; ++day) advance(24 * 3600);
  EXPECT_EQ(server.requests().size(), 0u);
  EXPECT_EQ(checker->notice(), std::nullopt);
  const QStringList lines = logs.messages(QStringLiteral("No update check"));
  ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
  EXPECT_TRUE(lines[0].contains(QLatin1String("http://updates.example.com/orvane")))
      << lines[0].toStdString();
  EXPECT_FALSE(lines[0].contains(QLatin1String("hunter2"))) << lines[0].toStdString();
}

TEST_F(AppUpdateCheckerCloudTest, AnAnswerPastAFewKilobytesIsRefused) {
  // A valid answer padded with blanks would parse; an endless one would never end.
  ScriptedReply padded = answer("1.3", "1.0");
  padded.body.append(QByteArray(64 * 1024, ' '));
  ScriptedReply endless;
  endless.pieces = {QByteArray(64 * 1024, ' ')};
  endless.contentType = "application/json; charset=utf-8";
  endless.repeatUntilClosed = true;
  for (const auto& [name, reply] : std::vector<std::pair<const char*, ScriptedReply>>{
           {"padded", padded}, {"endless", endless}}) {
    server.script("GET", kPath, {reply});
    auto task = fetchLatestRelease(platform::CurlHttpTransport::shared(), pool, scheduler);
    const auto result = test::runUntilDone(task, scheduler);
    ASSERT_TRUE(result) << name;
    EXPECT_EQ(*result, std::unexpected(UpdateCheckError::network)) << name;
  }
}

TEST_F(AppUpdateCheckerCloudTest, ARequestThatHangsIsGivenUpAfterTwentySeconds) {
  ScriptedReply stalled = answer("1.3", "1.0");
  stalled.stallBeforeReply = true;
  server.script("GET", kPath, {stalled});
  // A pool of real threads: the transfer waits on a worker while virtual time runs out.
  BackgroundPool threads(1);
  auto task = fetchLatestRelease(platform::CurlHttpTransport::shared(), threads, scheduler);
  ASSERT_TRUE(server.waitForRequests(1));
  scheduler.advance(secondsToDuration(19.9));
  EXPECT_FALSE(task.isReady());
  scheduler.advance(secondsToDuration(0.1));
  ASSERT_TRUE(test::pumpEventsUntil([&] { return task.isReady(); }, std::chrono::seconds(10)));
  const auto result = test::runUntilDone(task, scheduler);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, std::unexpected(UpdateCheckError::network));
}

}  // namespace
}  // namespace orvane
