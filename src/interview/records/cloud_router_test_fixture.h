#pragma once

// Test-only: an AI model router against the loopback fake cloud service, with a saved device
// session, for the interview requests that go through it.

#include <QJsonArray>
#include <memory>

#include "cloud/assist_model_router.h"
#include "cloud/cloud_session_registry.h"
#include "cloud/saved_session_files.h"
#include "foundation/user_defaults.h"
#include "support/cloud_client_fixture.h"
#include "support/queued_main_thread_bridge.h"
#include "support/virtual_blocking_clock.h"

namespace orvane::test {

class CloudRouterTest : public CloudClientTest {
 protected:
  void SetUp() override {
    CloudClientTest::SetUp();
    const SavedSession session{QStringLiteral("tok-1"), SessionKind::device};
    ASSERT_TRUE(client().sessionFiles().write(session).has_value());
  }

  AssistModelRouter::Services services() {
    return AssistModelRouter::Services{
        .makeClient = [this]() -> std::expected<CloudClient, CloudError> { return client(); },
        .mainThread = bridge,
        .sessions = &sessions,
        .defaults = defaults.get(),
        .clock = clock,
        .chat = {},
    };
  }

  // The reply streamed as these text pieces, then the end of the stream.
  void streamReply(const QStringList& pieces) {
    QList<QByteArray> events;
    for (const QString& piece : pieces) {
      const QJsonObject delta{{QStringLiteral("delta"), piece}};
      events.append("data: " + QJsonDocument(delta).toJson(QJsonDocument::Compact) + "\n\n");
    }
    events.append("data: {\"done\":true}\n\n");
    server.script("POST", "/v1/ai/stream", {ScriptedReply::eventStream(events)});
  }

  // Runs `call` on a thread of its own while this thread serves the router's sign-ins.
  template <class F>
  auto serving(F call) {
    return callServing(*bridge, scheduler, std::move(call));
  }

  QJsonObject lastBody() const {
    const auto requests = server.requests("/v1/ai/stream");
    return requests.empty() ? QJsonObject() : requests.back().jsonBody();
  }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  CloudSessionRegistry sessions{*defaults};
  std::shared_ptr<QueuedMainThreadBridge> bridge = std::make_shared<QueuedMainThreadBridge>();
  std::shared_ptr<VirtualBlockingClock> clock = std::make_shared<VirtualBlockingClock>();
  // Last: destroyed first, waiting for its jobs while everything they use still exists.
  std::unique_ptr<AssistModelRouter> router = std::make_unique<AssistModelRouter>(services());
};

}  // namespace orvane::test
