#pragma once

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <memory>

#include "cloud/cloud_client.h"
#include "cloud/cloud_device_identity.h"
#include "fake_cloud_server.h"
#include "foundation/background.h"
#include "in_memory_credential_store.h"
#include "manual_scheduler_fixture.h"
#include "platform/net/curl_http_transport.h"
#include "temp_dir.h"

namespace orvane::test {

// A cloud client against the loopback fake service, with an in-memory credential store and a
// temporary support folder. Blocking work runs as posted work of the ManualScheduler, so a test
// drives everything with runUntilDone() and virtual time.
class CloudClientTest : public TempDirTest {
 protected:
  CloudClient client(std::shared_ptr<platform::DeviceCredentialStore> credentials = nullptr) {
    auto made = CloudClient::make(
        server.baseUrl(),
        CloudClientServices{
            .transport = platform::CurlHttpTransport::shared(),
            .httpPool = &pool,
            .credentials = CredentialAccess(credentials ? credentials : store, scheduler, pool),
            .machineHash = [this] { return machine; },
            .directory = path(QStringLiteral("support"))});
    EXPECT_TRUE(made.has_value());
    return *made;
  }

  template <class T>
  T run(QCoro::Task<T>&& task) {
    auto result = runUntilDone(task, scheduler);
    EXPECT_TRUE(result.has_value()) << "the operation did not finish";
    return std::move(*result);
  }

  // "v1/device/session" hands out "token-1", "token-2", … for account "A-1".
  void serveDeviceSessions(std::optional<QString> recoveryCode = std::nullopt) {
    server.respond("POST", "/v1/device/session", [this, recoveryCode](const RecordedRequest&) {
      QJsonObject reply{{"token", QStringLiteral("token-%1").arg(++issuedTokens)},
                        {"account", QJsonObject{{"accountNumber", "A-1"}}}};
      if (recoveryCode) reply.insert("recoveryCode", *recoveryCode);
      return ScriptedReply::json(200, QJsonDocument(reply).toJson(QJsonDocument::Compact));
    });
  }

  // Accepts exactly the tokens in `valid` on `path` (401 otherwise).
  void serveAuthorized(const QByteArray& method, const QByteArray& path, QStringList valid,
                       const QByteArray& body = "{}") {
    server.respond(method, path, [valid, body](const RecordedRequest& request) {
      const QString bearer = QString::fromUtf8(request.header("Authorization").value_or(""));
      for (const QString& token : valid) {
        if (bearer == QStringLiteral("Bearer ") + token) return ScriptedReply::json(200, body);
      }
      return ScriptedReply::json(401, R"({"error":"invalid_token"})");
    });
  }

  QString secret() const {
    return store->value(CloudDeviceIdentity::kDeviceSecretKey).value_or("");
  }

  ManualScheduler scheduler;
  BackgroundPool pool{scheduler};
  FakeCloudServer server;
  std::shared_ptr<InMemoryCredentialStore> store = std::make_shared<InMemoryCredentialStore>();
  std::optional<QString> machine = QStringLiteral("machine-1");
  std::atomic<int> issuedTokens{0};
};

}  // namespace orvane::test
