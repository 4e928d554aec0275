#include "cloud/cloud_client.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include "cloud/cloud_error_messages.h"
#include "cloud/sha256_hex.h"
#include "foundation/env.h"
#include "foundation/text.h"
#include "support/cloud_client_fixture.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using test::ScriptedReply;

struct AddressCase {
  const char* name;
  const char* address;
  bool accepted;
};

class BaseAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(BaseAddressTest, ChecksTheBaseAddress) {
  const AddressCase& c = GetParam();
  auto url = CloudClient::checkedBaseUrl(QString::fromUtf8(c.address));
  EXPECT_EQ(url.has_value(), c.accepted) << c.address;
  if (!url) {
    EXPECT_EQ(url.error(), CloudError::invalidEndpoint());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, BaseAddressTest,
    ::testing::Values(AddressCase{"https", "https://api.example.com", true},
                      AddressCase{"httpsSlash", "https://api.example.com/", true},
                      AddressCase{"httpsPort", "https://api.example.com:8443", true},
                      AddressCase{"trimmed", "  https://api.example.com/\n", true},
                      AddressCase{"upperCaseScheme", "HTTPS://api.example.com", false},
                      AddressCase{"upperCaseHttp", "HTTP://127.0.0.1:8080", false},
                      AddressCase{"longerPath", "https://api.example.com/v1", false},
                      AddressCase{"longerPathSlash", "https://api.example.com/v1/", false},
                      AddressCase{"query", "https://api.example.com/?x=1", false},
                      AddressCase{"emptyQuery", "https://api.example.com/?", false},
                      AddressCase{"fragment", "https://api.example.com/#top", false},
                      AddressCase{"user", "https://user@api.example.com", false},
                      AddressCase{"userPassword", "https://user:secret@api.example.com", false},
                      AddressCase{"emptyUser", "https://@api.example.com", false},
                      AddressCase{"httpLoopbackV4", "http://127.0.0.1:8787", true},
                      AddressCase{"httpLocalhost", "http://localhost:3000", true},
                      AddressCase{"httpLocalhostUpperHost", "http://LOCALHOST:3000", true},
                      AddressCase{"httpLoopbackV6", "http://[::1]:8080", true},
                      AddressCase{"httpLoopbackNoPort", "http://127.0.0.1", true},
                      AddressCase{"httpOtherHost", "http://api.example.com", false},
                      AddressCase{"httpLocalhostSuffix", "http://localhost.evil", false},
                      AddressCase{"httpLoopbackAsUser", "http://127.0.0.1@evil", false},
                      AddressCase{"httpLoopbackAsUserWithPort", "http://127.0.0.1:80@evil.example",
                                  false},
                      AddressCase{"httpOtherLoopback", "http://127.0.0.2", false},
                      AddressCase{"otherScheme", "ftp://api.example.com", false},
                      AddressCase{"noScheme", "api.example.com", false},
                      AddressCase{"noHost", "https://", false}, AddressCase{"empty", "", false},
                      AddressCase{"blank", "   ", false},
                      AddressCase{"badPort", "https://api.example.com:99999", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfiguredBaseUrlTest, EnvironmentWinsWhenNotBlankElseTheDevelopmentAddress) {
  {
    env::ScopedOverride unset("ORVANE_API_URL", std::nullopt);
    EXPECT_EQ(CloudClient::configuredBaseUrlString(), CloudClient::developmentBaseUrlString());
  }
  {
    env::ScopedOverride blank("ORVANE_API_URL", QStringLiteral("   "));
    EXPECT_EQ(CloudClient::configuredBaseUrlString(), CloudClient::developmentBaseUrlString());
  }
  env::ScopedOverride set("ORVANE_API_URL", QStringLiteral(" https://api.example.com \n"));
  EXPECT_EQ(CloudClient::configuredBaseUrlString(), QStringLiteral("https://api.example.com"));
  // The development address itself passes the check.
  EXPECT_TRUE(CloudClient::checkedBaseUrl(CloudClient::developmentBaseUrlString()));
}

TEST(Sha256HexTest, SixtyFourLowercaseHexDigits) {
  EXPECT_EQ(sha256Hex(QStringLiteral("abc")),
            QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
  for (const QString& text :
       {QString(), QStringLiteral("日本語"), QStringLiteral("x").repeated(1000)}) {
    const QString hex = sha256Hex(text);
    EXPECT_EQ(hex.size(), 64);
    EXPECT_TRUE(std::all_of(hex.begin(), hex.end(), [](QChar c) {
      return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    })) << hex.toStdString();
  }
}

class CloudClientCoreTest : public test::CloudClientTest {};

TEST_F(CloudClientCoreTest, RequestBuilderSetsAddressMethodAndFields) {
  const CloudClient made = client();
  const platform::HttpRequest get = made.makeRequest(QStringLiteral("v1/account/me"), "GET",
                                                     std::nullopt, std::chrono::seconds(7));
  EXPECT_EQ(get.url.toString(), server.baseUrl() + QStringLiteral("/v1/account/me"));
  EXPECT_EQ(get.method, "GET");
  EXPECT_EQ(get.idleTimeout, std::chrono::seconds(7));
  EXPECT_EQ(get.header("Accept"), QByteArray("application/json"));
  EXPECT_FALSE(get.header("Content-Type").has_value());
  EXPECT_FALSE(get.header("Authorization").has_value());

  const platform::HttpRequest post = made.makeRequest(
      QStringLiteral("v1/x"), "POST", QStringLiteral("tok"), std::chrono::seconds(1));
  EXPECT_EQ(post.header("Content-Type"), QByteArray("application/json"));
  EXPECT_EQ(post.header("Authorization"), QByteArray("Bearer tok"));

  const platform::HttpRequest query =
      made.makeRequest(QStringLiteral("v1/jobs?since=2026-01-01T00%3A00&x=a%20b"), "GET",
                       std::nullopt, std::chrono::seconds(1));
  EXPECT_EQ(
      query.url.toEncoded(),
      (server.baseUrl() + QStringLiteral("/v1/jobs?since=2026-01-01T00%3A00&x=a%20b")).toUtf8());
  const platform::HttpRequest bareMark =
      made.makeRequest(QStringLiteral("v1/jobs?"), "GET", std::nullopt, std::chrono::seconds(1));
  EXPECT_EQ(bareMark.url.toEncoded(), (server.baseUrl() + QStringLiteral("/v1/jobs")).toUtf8());
  EXPECT_FALSE(bareMark.url.hasQuery());
}

TEST_F(CloudClientCoreTest, EmptyBodyIsPostedAsAnEmptyJsonObjectWithTheJsonFields) {
  server.script("POST", "/v1/ping", {ScriptedReply::json(200, R"({"ok":true})")});
  const std::optional<CloudClient::StringMap> body = CloudClient::StringMap();
  auto reply = run(client().perform(QStringLiteral("v1/ping"), body, std::nullopt));
  ASSERT_TRUE(reply.has_value()) << reply.error().logDescription().toStdString();
  EXPECT_EQ(reply->body, R"({"ok":true})");
  const auto recorded = server.requests("/v1/ping");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].method, "POST");
  EXPECT_EQ(recorded[0].body, "{}");
  EXPECT_EQ(recorded[0].header("Content-Type"), QByteArray("application/json"));
  EXPECT_EQ(recorded[0].header("Accept"), QByteArray("application/json"));
  EXPECT_FALSE(recorded[0].header("Authorization").has_value());
}

TEST_F(CloudClientCoreTest, BodyTokenAndExtraFieldsAreSent) {
  server.script("POST", "/v1/echo", {ScriptedReply::json(200, "{}")});
  const CloudClient::StringMap body{{"deviceHash", "abc"}, {"note", "a/b \"c\" 日本"}};
  const CloudClient::StringMap extra{{"X-Extra", "1"}};
  auto reply =
      run(client().perform(QStringLiteral("v1/echo"), body, QStringLiteral("tok-1"), extra));
  ASSERT_TRUE(reply.has_value());
  const auto recorded = server.requests("/v1/echo");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].jsonBody(),
            (QJsonObject{{"deviceHash", "abc"}, {"note", QStringLiteral("a/b \"c\" 日本")}}));
  EXPECT_EQ(recorded[0].header("Authorization"), QByteArray("Bearer tok-1"));
  EXPECT_EQ(recorded[0].header("X-Extra"), QByteArray("1"));
}

TEST_F(CloudClientCoreTest, WithoutBodyTheCallIsAGet) {
  server.script("GET", "/v1/account/me", {ScriptedReply::json(204, "")});
  auto reply =
      run(client().perform(QStringLiteral("v1/account/me?x=1"), std::nullopt, std::nullopt));
  ASSERT_TRUE(reply.has_value());
  EXPECT_TRUE(reply->body.isEmpty());
  const auto recorded = server.requests("/v1/account/me");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].method, "GET");
  EXPECT_EQ(recorded[0].target, "/v1/account/me?x=1");
  EXPECT_FALSE(recorded[0].header("Content-Type").has_value());
}

TEST_F(CloudClientCoreTest, ARedirectionIsNotFollowed) {
  server.script("GET", "/v1/old", {ScriptedReply::redirect(302, "/v1/new")});
  server.script("GET", "/v1/new", {ScriptedReply::json(200, "{}")});
  auto reply = run(client().perform(QStringLiteral("v1/old"), std::nullopt, std::nullopt));
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(), CloudFailure(CloudError::http(302)));
  EXPECT_TRUE(server.requests("/v1/new").empty());
}

struct FailedReplyCase {
  int status;
  QByteArray body;
  std::optional<QString> code;
};

TEST_F(CloudClientCoreTest, FailedRepliesCarryStatusAndErrorCode) {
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
    auto reply = run(client().perform(QStringLiteral("v1/fail"), std::nullopt, std::nullopt));
    ASSERT_FALSE(reply.has_value());
    EXPECT_EQ(reply.error(), CloudFailure(CloudError::http(c.status, c.code))) << c.body.data();
  }
}

TEST_F(CloudClientCoreTest, MachineUnavailableReplyShowsTheFallbackText) {
  const test::UiLanguage language("en");
  server.script("POST", "/v1/email/login/start",
                {ScriptedReply::json(400, R"({"error":"machine_unavailable"})")});
  const std::optional<CloudClient::StringMap> body = CloudClient::StringMap();
  auto reply = run(client().perform(QStringLiteral("v1/email/login/start"), body, std::nullopt));
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error().localizedDescription(),
            QStringLiteral("Something went wrong. Please try again later (error 400 · "
                           "machine_unavailable)."));
}

TEST_F(CloudClientCoreTest, AnUnreachableServiceIsATransportFailurePassedOn) {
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
  auto reply = run(made->perform(QStringLiteral("v1/x"), std::nullopt, std::nullopt));
  ASSERT_FALSE(reply.has_value());
  ASSERT_NE(reply.error().transportError(), nullptr);
  EXPECT_EQ(reply.error().transportError()->kind,
            platform::TransportError::Kind::cannotConnectToHost);
  EXPECT_TRUE(isTransientCloudError(reply.error()));
}

TEST_F(CloudClientCoreTest, SessionFilesAreKeyedByTheBaseAddress) {
  const CloudClient made = client();
  const QString stem = sha256Hex(server.baseUrl());
  EXPECT_EQ(made.baseUrlString(), server.baseUrl());
  EXPECT_EQ(made.sessionTokenFilePath(),
            path(QStringLiteral("support/Cloud/sessions/") + stem + QStringLiteral(".token")));
  EXPECT_EQ(made.signedOutMarkerPath(),
            path(QStringLiteral("support/Cloud/sessions/") + stem + QStringLiteral(".signed-out")));
  EXPECT_EQ(made.recoveryCodeKey(), QStringLiteral("recovery-code-") + stem);
}

TEST(CloudClientBuildTest, TheRecipeRefusesABadConfiguredAddress) {
  env::ScopedOverride address("ORVANE_API_URL", QStringLiteral("http://api.example.com"));
  ManualScheduler scheduler;
  auto made = CloudClient::make(scheduler);
  ASSERT_FALSE(made.has_value());
  EXPECT_EQ(made.error(), CloudError::invalidEndpoint());
}

TEST(CloudClientBuildTest, TheRecipeUsesTheStandardFolderAndKey) {
  env::ScopedOverride address("ORVANE_API_URL", QStringLiteral("https://api.example.com"));
  ManualScheduler scheduler;
  auto made = CloudClient::make(scheduler);
  ASSERT_TRUE(made.has_value());
  EXPECT_EQ(made->directory(), CloudClient::standardDirectory());
  EXPECT_EQ(made->credentials().timeout(), CredentialAccess::kStandardTimeout);
  EXPECT_EQ(CloudClient::kDeviceSecretKey, QStringLiteral("device-secret"));
}

}  // namespace
}  // namespace orvane
