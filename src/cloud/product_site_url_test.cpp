/*
 * Checks the choice between environment and build setting and the rules an address must pass. The
 * table feeds both sources directly, so its cases do not depend on the process environment; the
 * last test goes through the real lookup with scoped overrides.
 */
#include "cloud/product_site_url.h"

#include <gtest/gtest.h>

#include "foundation/env.h"

namespace orvane {
namespace {

struct SiteCase {
  const char* name;
  std::optional<QString> environment;
  std::optional<QString> built;
  QString expected;  // empty: the default
};

class ProductSiteUrlTest : public ::testing::TestWithParam<SiteCase> {};

TEST_P(ProductSiteUrlTest, ChoosesAndChecksTheAddress) {
  const SiteCase& c = GetParam();
  // A rejected address shows up as the default, so rejection cases leave expected empty.
  const QUrl expected = c.expected.isEmpty() ? defaultProductSiteUrl() : QUrl(c.expected);
  EXPECT_EQ(productSiteUrl(c.environment, c.built), expected);
}

const QString kBuilt = QStringLiteral("https://built.example.com");

// The rejected and empty environment cases carry a valid kBuilt on purpose: they would fail if the
// build setting were used as a fallback. capitalLoopback expects a lower-case host because QUrl
// normalizes it. Each name becomes part of a test name, so it must be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Sources, ProductSiteUrlTest,
    ::testing::Values(
        SiteCase{"neither", std::nullopt, std::nullopt, {}},
        SiteCase{"built", std::nullopt, kBuilt, kBuilt},
        SiteCase{"loopbackHttpFromEnvironment", QStringLiteral("http://127.0.0.1:4321"), kBuilt,
                 QStringLiteral("http://127.0.0.1:4321")},
        SiteCase{"otherHttpGivesDefaultNotBuilt", QStringLiteral("http://example.com"), kBuilt, {}},
        SiteCase{"emptyEnvironmentGivesDefault", QStringLiteral(""), kBuilt, {}},
        SiteCase{"trimmed", QStringLiteral("  https://x.example.com/path?q=1#f\n"), std::nullopt,
                 QStringLiteral("https://x.example.com/path?q=1#f")},
        SiteCase{"capitalScheme", QStringLiteral("HTTPS://x.example.com"), std::nullopt, {}},
        SiteCase{"user", QStringLiteral("https://me@x.example.com"), std::nullopt, {}},
        SiteCase{"password", QStringLiteral("https://me:pw@x.example.com"), std::nullopt, {}},
        SiteCase{"noHost", QStringLiteral("https:///path"), std::nullopt, {}},
        SiteCase{"capitalLoopback", QStringLiteral("http://LOCALHOST:8000"), std::nullopt,
                 QStringLiteral("http://localhost:8000")},
        SiteCase{"ipv6Loopback", QStringLiteral("http://[::1]:8000/"), std::nullopt,
                 QStringLiteral("http://[::1]:8000/")},
        SiteCase{"otherScheme", QStringLiteral("ftp://x.example.com"), std::nullopt, {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ProductSiteUrlTest, TheDefaultIsAnHttpsAddressWithoutPath) {
  const QUrl site = defaultProductSiteUrl();
  EXPECT_EQ(site.scheme(), QStringLiteral("https"));
  EXPECT_FALSE(site.host().isEmpty());
  EXPECT_TRUE(site.path().isEmpty());
}

TEST(ProductSiteUrlTest, ReadsTheEnvironment) {
  env::ScopedOverride site("ORVANE_SITE_URL", QStringLiteral("http://localhost:9000"));
  EXPECT_EQ(productSiteUrl(), QUrl(QStringLiteral("http://localhost:9000")));
  // Overrides the same variable as unset. The choice then falls to ORVANE_INFO_SITE_URL, so this
  // expectation needs a build where that is empty, refused or equal to the default.
  env::ScopedOverride unset("ORVANE_SITE_URL", std::nullopt);
  EXPECT_EQ(productSiteUrl(), defaultProductSiteUrl());
}

}  // namespace
}  // namespace orvane
