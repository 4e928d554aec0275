#include "cloud/cloud_client.h"

#include <gtest/gtest.h>

#include "cloud/cloud_device_identity.h"
#include "cloud/cloud_endpoint.h"
#include "cloud/saved_session_files.h"
#include "cloud/sha256_hex.h"
#include "foundation/env.h"
#include "support/cloud_client_fixture.h"

namespace orvane {
namespace {

class CloudClientCoreTest : public test::CloudClientTest {};

TEST_F(CloudClientCoreTest, SessionFilesAreKeyedByTheBaseAddress) {
  const CloudClient made = client();
  const QString stem = sha256Hex(server.baseUrl());
  EXPECT_EQ(made.endpoint().baseUrlString(), server.baseUrl());
  EXPECT_EQ(made.sessionFiles().tokenFilePath(),
            path(QStringLiteral("support/Cloud/sessions/") + stem + QStringLiteral(".token")));
  EXPECT_EQ(made.sessionFiles().signedOutMarkerPath(),
            path(QStringLiteral("support/Cloud/sessions/") + stem + QStringLiteral(".signed-out")));
  EXPECT_EQ(made.identity().recoveryCodeKey(), QStringLiteral("recovery-code-") + stem);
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
  EXPECT_EQ(made->sessionFiles().directory(), CloudClient::standardDirectory());
  EXPECT_EQ(made->identity().credentials().timeout(), CredentialAccess::kStandardTimeout);
  EXPECT_EQ(CloudDeviceIdentity::kDeviceSecretKey, QStringLiteral("device-secret"));
}

}  // namespace
}  // namespace orvane
