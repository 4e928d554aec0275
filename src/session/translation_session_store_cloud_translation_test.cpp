// Caption lines translated through the cloud: the live backend and its client against the
// loopback fake of the service.

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTemporaryDir>

#include "cloud/saved_session_files.h"
#include "model/text/ui_text_capture.h"
#include "platform/net/curl_http_transport.h"
#include "session/translation_session_store_lifecycle_test_fixture.h"
#include "support/event_pump.h"
#include "support/fake_cloud_server.h"
#include "support/in_memory_credential_store.h"
#include "support/qt_printing.h"
#include "translation/live_cloud_translation.h"

namespace orvane::test {
namespace {

// Runs one streamed translation from the store through the live backend and a real HTTP client to
// a local fake server, and checks both what the line showed on the way and what was sent. The
// fixture makes its clients over one shared folder and credential store, so a session saved in the
// set-up is there for the client the backend makes later. Session time is driven by the test's
// scheduler while the HTTP traffic takes real time, so waiting means pumping both until a
// condition holds or this cap runs out.
constexpr std::chrono::milliseconds kWaitCap{10000};

class TranslationSessionStoreCloudTranslationTest : public TranslationSessionStoreLifecycleTest {
 protected:
  void SetUp() override {
    TranslationSessionStoreLifecycleTest::SetUp();
    const auto client = makeClient();
    ASSERT_TRUE(client.has_value());
    ASSERT_TRUE(client->sessionFiles().write({QStringLiteral("token-0")}).has_value());
  }

  void TearDown() override {
    // The session ends and its work settles before the server lets go of stalled replies and the
    // base fixture is torn down.
    if (store) store->stopIfActive();
    settle();
    server.releaseStalls();
    TranslationSessionStoreLifecycleTest::TearDown();
  }

  std::expected<CloudClient, CloudError> makeClient() {
    return CloudClient::make(
        server.baseUrl(),
        CloudClientServices{.transport = platform::CurlHttpTransport::shared(),
                            .httpPool = &httpPool,
                            .credentials = CredentialAccess(credentials, scheduler, httpPool),
                            .machineHash = [] { return std::optional<QString>("machine-1"); },
                            .directory = folder.path()});
  }

  template <class Ready>
  bool waitFor(Ready ready) {
    QElapsedTimer clock;
    clock.start();
    // The cap is measured in real time, because the scheduler moves only when it is told to. Each
    // turn runs due tasks without advancing the scheduler's time.
    while (!ready() && clock.elapsed() < kWaitCap.count()) {
      scheduler.runPending();
      scheduler.advance(Duration::zero());
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return ready();
  }

  QTemporaryDir folder;
  std::shared_ptr<InMemoryCredentialStore> credentials =
      std::make_shared<InMemoryCredentialStore>();
  BackgroundPool httpPool{2};
  FakeCloudServer server;
  // Declared last and so destroyed first: its factory captures this fixture and uses the members
  // above.
  LiveCloudTranslation backend{[this] { return makeClient(); }};
};

TEST_F(TranslationSessionStoreCloudTranslationTest, StreamedTextReachesTheLineAsItArrives) {
  ScriptedReply reply;
  reply.contentType = "text/event-stream";
  reply.pieces = {"data: {\"delta\":\"Buenos \"}\n", "data: {\"delta\":\"dias.\"}\n",
                  "data: {\"done\":true,\"text\":\"Buenos dias.\"}\n"};
  reply.pieceInterval = std::chrono::milliseconds(100);
  server.script("POST", "/v1/translate", {reply});

  TranslationSessionStore& s = makeReadyStore();
  s.setSourceLanguage(language("en-US"));
  s.setTargetLanguage(language("es-ES"));
  s.setTranslationTier(TranslationTier::high);
  s.startSession();
  settle();
  ASSERT_TRUE(s.isRunning());
  s.setCloudTranslationBackend(&backend);

  CaptionLine line;
  line.id = QUuid::createUuid();
  line.sourceText = QStringLiteral("Good morning.");
  line.translatedText = UIText::translatingPlaceholder();
  line.isFinal = true;
  s.setLines({line});
  // Connected after the placeholder line is set, so the first entry recorded comes from the
  // translation.
  QStringList shown;
  QObject::connect(&s, &TranslationSessionStore::linesChanged,
                   [&] { shown.append(s.lines().first().translatedText); });
  s.enqueueTranslation(line, s.sourceLanguage(), s.targetLanguage(), true, true, true,
                       std::nullopt);
  // The two deltas already add up to "Buenos dias." before the closing event, so the text alone
  // would not show that the request has ended.
  ASSERT_TRUE(waitFor([&] {
    return s.lines().first().translatedText == QStringLiteral("Buenos dias.") &&
           !s.activeTranslationRequest();
  })) << s.lines().first().translatedText.toStdString();
  // The first streamed piece stood in the line before the whole text.
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_EQ(shown.first().trimmed(), QStringLiteral("Buenos"));
  EXPECT_EQ(shown.last(), QStringLiteral("Buenos dias."));

  const auto sent = server.requests("/v1/translate");
  ASSERT_EQ(sent.size(), 1u);
  const QJsonObject body = sent[0].jsonBody();
  EXPECT_EQ(body.value(QStringLiteral("session")).toString(), s.translationSessionId());
  EXPECT_EQ(body.value(QStringLiteral("kind")).toString(), QStringLiteral("interview"));
  EXPECT_EQ(body.value(QStringLiteral("text")).toString(), QStringLiteral("Good morning."));
  // The backend is a member of this fixture and is destroyed before the base fixture's members, so
  // the store must not keep its pointer.
  s.setCloudTranslationBackend(nullptr);
}

}  // namespace
}  // namespace orvane::test
