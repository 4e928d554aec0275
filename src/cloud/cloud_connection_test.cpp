/*
 * Runs perform() against a scripted local server and checks both sides of the exchange: what the
 * server recorded and what the caller got back. Each test scripts a reply for a method and path
 * first, then runs the coroutine to its end, then reads the recorded requests. The later tests
 * cover the failures: HTTP statuses with and without an error code, the text shown to the user,
 * and a server that is gone.
 */
#include "cloud/cloud_connection.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include "cloud/cloud_client.h"
#include "cloud/cloud_error_messages.h"
#include "foundation/env.h"
#include "support/cloud_client_fixture.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using test::ScriptedReply;

class CloudConnectionTest : public test::CloudClientTest {};

TEST_F(CloudConnectionTest, EmptyBodyIsPostedAsAnEmptyJsonObjectWithTheJsonFields) {
  server.script("POST", "/v1/ping", {ScriptedReply::json(200, R"({"ok":true})")});
  // An optional that holds an empty map differs from nullopt: the first selects POST with the body
  // {}, the second selects GET with no body.
  const std::optional<CloudConnection::StringMap> body = CloudConnection::StringMap();
  auto reply = run(client().connection().perform(QStringLiteral("v1/ping"), body, std::nullopt));
  ASSERT_TRUE(reply.has_value()) << reply.error().logDescription().toStdString();
  EXPECT_EQ(reply->body, R"({"ok":true})");
  const auto recorded = server.requests("/v1/ping");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].method, "POST");
  EXPECT_EQ(recorded[0].body, "{}");
  EXPECT_EQ(recorded[0].header("Content-Type"), QByteArray("application/json"));
  EXPECT_EQ(recorded[0].header("Accept"), QByteArray("application/json"));
  // Without a token the header must be absent altogether, not sent with an empty value.
  EXPECT_FALSE(recorded[0].header("Authorization").has_value());
}

TEST_F(CloudConnectionTest, BodyTokenAndExtraFieldsAreSent) {
  server.script("POST", "/v1/echo", {ScriptedReply::json(200, "{}")});
  // The quotes, the slash and the non-ASCII text check that JSON escaping and UTF-8 survive the
  // trip. The body is compared as parsed JSON further down, so the way it is escaped does not
  // matter.
  const CloudConnection::StringMap body{{"deviceHash", "abc"}, {"note", "a/b \"c\" 日本"}};
  const CloudConnection::StringMap extra{{"X-Extra", "1"}};
  auto reply = run(client().connection().perform(QStringLiteral("v1/echo"), body,
                                                 QStringLiteral("tok-1"), extra));
  ASSERT_TRUE(reply.has_value());
  const auto recorded = server.requests("/v1/echo");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].jsonBody(),
            (QJsonObject{{"deviceHash", "abc"}, {"note", QStringLiteral("a/b \"c\" 日本")}}));
  EXPECT_EQ(recorded[0].header("Authorization"), QByteArray("Bearer tok-1"));
  EXPECT_EQ(recorded[0].header("X-Extra"), QByteArray("1"));
}

// The query is part of the path argument. The server is scripted and asked by the bare path, while
// the recorded target must still end in ?x=1. Status 204 also shows that a success may have an
// empty body.
TEST_F(CloudConnectionTest, WithoutBodyTheCallIsAGet) {
  server.script("GET", "/v1/account/me", {ScriptedReply::json(204, "")});
  auto reply = run(client().connection().perform(QStringLiteral("v1/account/me?x=1"), std::nullopt,
                                                 std::nullopt));
  ASSERT_TRUE(reply.has_value());
  EXPECT_TRUE(reply->body.isEmpty());
  const auto recorded = server.requests("/v1/account/me");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].method, "GET");
  EXPECT_EQ(recorded[0].target, "/v1/account/me?x=1");
  EXPECT_FALSE(recorded[0].header("Content-Type").has_value());
}

TEST_F(CloudConnectionTest, ARedirectionIsNotFollowed) {
  server.script("GET", "/v1/old", {ScriptedReply::redirect(302, "/v1/new")});
  // The target of the redirection is scripted with a success, so following it would make the call
  // succeed and leave a recorded request. The checks below rule out both.
  server.script("GET", "/v1/new", {ScriptedReply::json(200, "{}")});
  auto reply =
      run(client().connection().perform(QStringLiteral("v1/old"), std::nullopt, std::nullopt));
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(), CloudFailure(CloudError::http(302)));
  EXPECT_TRUE(server.requests("/v1/new").empty());
}

struct FailedReplyCase {
  int status;
  QByteArray body;
  // The code expected in the failure; nullopt when the body yields none and only the status is
  // reported.
  std::optional<QString> code;
};

TEST_F(CloudConnectionTest, FailedRepliesCarryStatusAndErrorCode) {
  // The first two bodies are objects with a string under "error", so their codes are kept, with or
  // without a "reason" beside it. The others yield no code: plain text, an empty body, an object
  // without "error", a number in place of the string, and an array instead of an object.
  const std::vector<FailedReplyCase> cases = {
      {400, R"({"error":"machine_unavailable"})", QStringLiteral("machine_unavailable")},
      {409, R"({"error":"email_taken","reason":"bound"})", QStringLiteral("email_taken")},
      {500, "Internal Server Error", std::nullopt},
      {500, "", std::nullopt},
      {503, R"({"reason":"down"})", std::nullopt},
      {503, R"({"error":42})", std::nullopt},
      {503, R"(["error"])", std::nullopt},
  };
  for (const FailedReplyCase& c : cases) {
    server.script("GET", "/v1/fail", {ScriptedReply::json(c.status, c.body)});
    auto reply =
        run(client().connection().perform(QStringLiteral("v1/fail"), std::nullopt, std::nullopt));
    ASSERT_FALSE(reply.has_value());
    // The body is printed on a mismatch because several cases share a status, such as the three
    // with 503.
    EXPECT_EQ(reply.error(), CloudFailure(CloudError::http(c.status, c.code))) << c.body.data();
  }
}

TEST_F(CloudConnectionTest, MachineUnavailableReplyShowsTheFallbackText) {
  // Fixes the interface language for the length of the test, since the expected text below is the
  // English one.
  const test::UiLanguage language("en");
  server.script("POST", "/v1/email/login/start",
                {ScriptedReply::json(400, R"({"error":"machine_unavailable"})")});
  const std::optional<CloudConnection::StringMap> body = CloudConnection::StringMap();
  auto reply = run(
      client().connection().perform(QStringLiteral("v1/email/login/start"), body, std::nullopt));
  ASSERT_FALSE(reply.has_value());
  // The text carries both the status and the code, so a code without wording of its own can still
  // be told apart in a user's report.
  EXPECT_EQ(reply.error().localizedDescription(),
            QStringLiteral("Something went wrong. Please try again later (error 400 · "
                           "machine_unavailable)."));
}

TEST_F(CloudConnectionTest, AnUnreachableServiceIsATransportFailurePassedOn) {
  // The port number outlives the inner block, but the fake server does not. The port was therefore
  // free a moment ago and nothing should be listening on it when the client connects.
  int closedPort = 0;
  {
    test::FakeCloudServer gone;
    closedPort = gone.port();
  }
  auto made =
      CloudClient::make(QStringLiteral("http://127.0.0.1:%1").arg(closedPort),
                        CloudClientServices{.transport = platform::CurlHttpTransport::shared(),
                                            .httpPool = &pool,
                                            .credentials = CredentialAccess(store, scheduler, pool),
                                            .machineHash = {},
                                            .directory = path()});
  ASSERT_TRUE(made.has_value());
  auto reply = run(made->connection().perform(QStringLiteral("v1/x"), std::nullopt, std::nullopt));
  ASSERT_FALSE(reply.has_value());
  // A transport failure is kept as such inside CloudFailure, so the kind can still be read; the
  // pointer must be checked before it is followed.
  ASSERT_NE(reply.error().transportError(), nullptr);
  EXPECT_EQ(reply.error().transportError()->kind,
            platform::TransportError::Kind::cannotConnectToHost);
  // A service that cannot be reached counts as transient, unlike a lasting refusal.
  EXPECT_TRUE(isTransientCloudError(reply.error()));
}

}  // namespace
}  // namespace orvane
