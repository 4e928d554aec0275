// The announcement and close of the cloud session, against the loopback fake of the service.

#include <QJsonObject>
#include <QTemporaryDir>

#include "cloud/cloud_session_registry.h"
#include "cloud/saved_session_files.h"
#include "platform/net/curl_http_transport.h"
#include "session/translation_session_store_lifecycle_test_fixture.h"
#include "support/event_pump.h"
#include "support/fake_cloud_server.h"
#include "support/in_memory_credential_store.h"
#include "support/qt_printing.h"

namespace orvane::test {
namespace {

// The HTTP calls run in real time, outside the test scheduler. This caps a wait that would
// otherwise hang; a wait whose condition is met ends sooner.
constexpr std::chrono::milliseconds kWaitCap{10000};

// Gives the store a real HTTP client, so announcements and closes leave through a thread pool and
// return on their own time. A test settles the store first and then waits for the calls in flight
// before it counts requests.
class TranslationSessionStoreCloudSessionTest : public TranslationSessionStoreLifecycleTest {
 protected:
  // The registry and the client factory have to be in place before a test makes its store, which
  // is why they are set here and not in the tests.
  TranslationSessionStoreCloudSessionTest() {
    cloudSessionRegistry = &registry;
    // Builds a new client on each call. What the clients share is the folder, and that is how the
    // token written in SetUp reaches the calls the store makes.
    cloudSessionClient = [this]() -> std::optional<CloudTranslationClient> {
      auto made = CloudClient::make(
          server.baseUrl(),
          CloudClientServices{.transport = platform::CurlHttpTransport::shared(),
                              .httpPool = &httpPool,
                              .credentials = CredentialAccess(credentials, scheduler, httpPool),
                              .machineHash = [] { return std::optional<QString>("machine-1"); },
                              .directory = folder.path()});
      if (!made) return std::nullopt;
      return CloudTranslationClient(*made);
    };
    // Both calls succeed with an empty 204 unless a test scripts the path again.
    server.script("POST", "/v1/session/start", {ScriptedReply::json(204, "")});
    server.script("POST", "/v1/session/end", {ScriptedReply::json(204, "")});
  }

  void SetUp() override {
    TranslationSessionStoreLifecycleTest::SetUp();
    // Signed in already: the session calls go straight out.
    const auto client = cloudSessionClient();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // client and its token.
    ASSERT_TRUE(client.has_value());
    ASSERT_TRUE(client->client().sessionFiles().write({QStringLiteral("token-0")}).has_value());
  }

  void TearDown() override {
    // The close of a session still running goes out and comes back before the store goes.
    for (const auto& made : transcribers) made->starts.release();
    // Lets a start that was held back finish before the stop; the second settle then runs what the
    // stop has set in motion.
    settle();
    if (store) store->stopIfActive();
    settle();
    // Has to come before the wait: a call whose reply is still held would keep the count above 0
    // until the cap.
    server.releaseStalls();
    waitForCloudCalls();
    TranslationSessionStoreLifecycleTest::TearDown();
  }

  // Until every announcement and close has come back.
  void waitForCloudCalls() {
    if (!store) return;
    // The count is also 0 before a call has gone out, so callers settle first; otherwise the wait
    // could end too early.
    EXPECT_TRUE(pumpEventsUntil([this] { return store->cloudSessionCallsInFlight() == 0; },
                                kWaitCap, &scheduler));
  }

  // Asks the server anew each time and returns a copy, so a count taken before a session can be
  // compared with one taken after it.
  std::vector<RecordedRequest> starts() const { return server.requests("/v1/session/start"); }
  std::vector<RecordedRequest> ends() const { return server.requests("/v1/session/end"); }

  // Members are destroyed in reverse order, so the folder outlives the server, the pool and the
  // registry.
  QTemporaryDir folder;
  std::shared_ptr<InMemoryCredentialStore> credentials =
      std::make_shared<InMemoryCredentialStore>();
  // Works on the same settings object in which the tests switch "orvane.fullTranslation".
  CloudSessionRegistry registry{*standard};
  BackgroundPool httpPool{2};
  FakeCloudServer server;  // gone before the pool, releasing what it still holds
};

// Runs two sessions on one store. The registry's kind is checked right after the stop, before
// settling, because it is cleared within the call, while the close itself is still on its way.
TEST_F(TranslationSessionStoreCloudSessionTest,
       EachStartAnnouncesAndEachPlainStopClosesItsSession) {
  TranslationSessionStore& s = startRunning();
  const QString first = s.translationSessionId();
  EXPECT_EQ(registry.activeKind(), CloudSessionKind::interview);
  s.stopIfActive();
  EXPECT_EQ(registry.activeKind(), std::nullopt);
  settle();
  s.startSession();
  settle();
  const QString second = s.translationSessionId();
  s.stopIfActive();
  settle();
  waitForCloudCalls();

  // Fatal, because ends()[0] is read further down and must exist.
  ASSERT_EQ(starts().size(), 2u);
  ASSERT_EQ(ends().size(), 2u);
  // Calls run side by side, so they may reach the service in either order.
  const auto sessions = [](const std::vector<RecordedRequest>& requests) {
    QStringList ids;
    for (const RecordedRequest& request : requests) {
      EXPECT_EQ(request.jsonBody().keys().contains("session"), true);
      ids.append(request.jsonBody().value("session").toString());
    }
    ids.sort();
    return ids;
  };
  QStringList both{first, second};
  both.sort();
  EXPECT_EQ(sessions(starts()), both);
  EXPECT_EQ(sessions(ends()), both);
  // With the session key already checked, a size of 1 shows that a close carries nothing else.
  for (const RecordedRequest& end : ends()) EXPECT_EQ(end.jsonBody().size(), 1);
  EXPECT_EQ(ends()[0].header("Authorization"), "Bearer token-0");

  // A stop that finds nothing running closes nothing again.
  s.stopIfActive();
  waitForCloudCalls();
  EXPECT_EQ(ends().size(), 2u);
}

// The announcement goes out before the transcriber has started, so a stop in between still owes
// the service a close.
TEST_F(TranslationSessionStoreCloudSessionTest, AStopWhileStartingClosesTheAnnouncedSession) {
  // Set before the start, so that the transcriber's start stays pending and the session can be
  // caught while starting.
  holdTranscriberStarts = true;
  TranslationSessionStore& s = makeReadyStore();
  s.startSession();
  settle();
  ASSERT_TRUE(s.isStarting());
  const QString id = s.translationSessionId();
  s.stopIfActive();
  // Released after the stop, so the pending start finishes into a session that has already been
  // stopped. One close is expected, not two.
  lastTranscriber().starts.release();
  settle();
  waitForCloudCalls();
  ASSERT_EQ(ends().size(), 1u);
  EXPECT_EQ(ends()[0].jsonBody(), (QJsonObject{{"session", id}}));
}

// The first four fields are the setup, the last two the expected request body.
struct AnnouncementRow {
  TranslationTier tier;
  bool supportsUltra;
  CloudSessionKind kind;
  std::optional<bool> fullTranslation;  // "orvane.fullTranslation"; none: absent
  bool ultra;
  bool fulltext;
};

// Ultra takes both the tier and a system that supports it: the third row has the tier alone and
// expects false. Fulltext takes an interview with the setting on, so the briefing in the second
// row goes without it.
TEST_F(TranslationSessionStoreCloudSessionTest, TheAnnouncementCarriesUltraAndFulltext) {
  using Tier = TranslationTier;
  using Kind = CloudSessionKind;
  const AnnouncementRow rows[] = {
      {Tier::ultra, true, Kind::interview, true, true, true},
      {Tier::ultra, true, Kind::briefing, true, true, false},
      {Tier::ultra, false, Kind::interview, true, false, true},
      {Tier::high, true, Kind::interview, false, false, false},
      {Tier::high, true, Kind::interview, std::nullopt, false, false},
      {Tier::max, true, Kind::briefing, std::nullopt, false, false},
  };
  TranslationSessionStore& s = makeReadyStore();
  for (const AnnouncementRow& row : rows) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                     .arg(toRaw(row.tier))
                     .arg(row.supportsUltra)
                     .arg(toRaw(row.kind))
                     .toStdString());
    s.setTranslationTier(row.tier);
    s.setTranslationSystemSupportsUltra(row.supportsUltra);
    s.sessionKindProvider = [kind = row.kind] { return kind; };
    if (row.fullTranslation) {
      standard->set(QStringLiteral("orvane.fullTranslation"), *row.fullTranslation);
    } else {
      // The rows share one settings object, so the value of an earlier row must be removed to test
      // an absent key.
      standard->remove(QStringLiteral("orvane.fullTranslation"));
    }
    // Requests add up over the rows. Counting from here shows that this row made exactly one,
    // which is then the last in the list.
    const std::size_t before = starts().size();
    s.startSession();
    settle();
    s.stopIfActive();
    settle();
    waitForCloudCalls();
    ASSERT_EQ(starts().size(), before + 1);
    const QJsonObject body = starts().back().jsonBody();
    EXPECT_EQ(body.value("kind").toString(), toRaw(row.kind));
    EXPECT_EQ(body.value("ultra").toBool(), row.ultra);
    // toBool() gives false for a missing key as well, so a false ultra needs this check to prove
    // it was sent.
    EXPECT_TRUE(body.contains("ultra"));
    // Fulltext is left out when it doesn't apply, not sent as false.
    EXPECT_EQ(body.contains("fulltext"), row.fulltext);
    if (row.fulltext) {
      EXPECT_TRUE(body.value("fulltext").toBool());
    }
  }
}

// An interruption takes the failure path, not the plain stop: the registry lets go of the session,
// but the service gets no close for it.
TEST_F(TranslationSessionStoreCloudSessionTest, ACaptureFailureEndsTheSessionWithoutAClose) {
  TranslationSessionStore& s = startRunning(AudioInputSource::microphone);
  ASSERT_EQ(registry.activeKind(), CloudSessionKind::interview);
  audio.sessions().back()->interrupt();
  settle();
  waitForCloudCalls();
  EXPECT_FALSE(s.isRunning());
  EXPECT_EQ(s.statusMessage(), QStringLiteral("Microphone capture was interrupted."));
  EXPECT_TRUE(s.didInterruptAudioCapture());
  EXPECT_EQ(registry.activeKind(), std::nullopt);
  EXPECT_EQ(starts().size(), 1u);
  EXPECT_TRUE(ends().empty());
}

TEST_F(TranslationSessionStoreCloudSessionTest, AFailedStartEndsTheRegisteredSession) {
  // Without an audio output the start fails. The test doesn't count announcements; it requires
  // that the registry is cleared and no close is sent.
  audio.outputs.clear();
  TranslationSessionStore& s = makeReadyStore();
  s.startSession();
  settle();
  waitForCloudCalls();
  EXPECT_FALSE(s.isRunning());
  EXPECT_EQ(registry.activeKind(), std::nullopt);
  EXPECT_TRUE(ends().empty());
}

// The session calls run beside the capture, so neither an announcement left unanswered nor a 500
// to the close may show in the status or hold up start and stop.
TEST_F(TranslationSessionStoreCloudSessionTest, StalledOrFailingRepliesChangeNothing) {
  ScriptedReply stalled = ScriptedReply::json(204, "");
  stalled.stallBeforeReply = true;
  server.script("POST", "/v1/session/start", {stalled});
  server.script("POST", "/v1/session/end", {ScriptedReply::json(500, "{}")});
  TranslationSessionStore& s = startRunning();
  ASSERT_TRUE(server.waitForRequests(1, kWaitCap));
  // The request has arrived but its reply is held, so it still counts as in flight while the
  // session is already listening.
  EXPECT_EQ(s.cloudSessionCallsInFlight(), 1);
  EXPECT_EQ(s.statusMessage(),
            QStringLiteral("Listening to computer audio, waiting for speech..."));
  s.stopIfActive();
  settle();
  // Waits for the close to arrive, not for the calls in flight to end, since the stalled
  // announcement would keep that count above 0.
  ASSERT_TRUE(pumpEventsUntil([this] { return ends().size() == 1u; }, kWaitCap, &scheduler));
  server.releaseStalls();
  waitForCloudCalls();
  EXPECT_EQ(s.statusMessage(), QStringLiteral("Stopped"));
  EXPECT_FALSE(s.isRunning());
  EXPECT_EQ(s.captureStartFailureMessage(), std::nullopt);

  // The next start is not held up by the earlier trouble.
  server.script("POST", "/v1/session/start", {ScriptedReply::json(204, "")});
  s.startSession();
  settle();
  EXPECT_TRUE(s.isRunning());
}

}  // namespace
}  // namespace orvane::test
