#include "cloud/cloud_endpoint.h"

#include <gtest/gtest.h>

#include "cloud/cloud_client.h"
#include "foundation/env.h"
#include "support/cloud_client_fixture.h"

namespace orvane {
namespace {

struct AddressCase {
  const char* name;
  const char* address;
  bool accepted;
};

class BaseAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(BaseAddressTest, ChecksTheBaseAddress) {
  const AddressCase& c = GetParam();
  auto url = CloudEndpoint::checkedBaseUrl(QString::fromUtf8(c.address));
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
    [](const auto& test) { return std::string(test.param.name); });

TEST(ConfiguredBaseUrlTest, EnvironmentWinsWhenNotBlankElseTheDevelopmentAddress) {
  {
    env::ScopedOverride unset("ORVANE_API_URL", std::nullopt);
    EXPECT_EQ(CloudEndpoint::configuredBaseUrlString(), CloudEndpoint::developmentBaseUrlString());
  }
  {
    env::ScopedOverride blank("ORVANE_API_URL", QStringLiteral("   "));
    EXPECT_EQ(CloudEndpoint::configuredBaseUrlString(), CloudEndpoint::developmentBaseUrlString());
  }
  env::ScopedOverride set("ORVANE_API_URL", QStringLiteral(" https://api.example.com \n"));
  EXPECT_EQ(CloudEndpoint::configuredBaseUrlString(), QStringLiteral("https://api.example.com"));
  // The development address itself passes the check.
  EXPECT_TRUE(CloudEndpoint::checkedBaseUrl(CloudEndpoint::developmentBaseUrlString()));
}

class CloudEndpointRequestTest : public test::CloudClientTest {};

TEST_F(CloudEndpointRequestTest, RequestBuilderSetsAddressMethodAndFields) {
  const CloudEndpoint made = client().endpoint();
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

TEST(LanguageValueTest, LanguageValues) {
  EXPECT_EQ(CloudEndpoint::languageValue(AppLanguage::english), QStringLiteral("en"));
  EXPECT_EQ(CloudEndpoint::languageValue(AppLanguage::korean), QStringLiteral("ko"));
  EXPECT_EQ(CloudEndpoint::languageValue(AppLanguage::japanese), QStringLiteral("ja"));
  EXPECT_EQ(CloudEndpoint::languageValue(AppLanguage::simplifiedChinese),
            QStringLiteral("zh-Hans"));
  EXPECT_EQ(CloudEndpoint::languageValue(AppLanguage::traditionalChinese),
            QStringLiteral("zh-Hant"));
}

}  // namespace
}  // namespace orvane
