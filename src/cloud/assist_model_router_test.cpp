/*
 * Runs the router against a scripted local server and checks three things: the result, the texts
 * streamed to the caller and the requests the server recorded. The fixture gives the router a
 * virtual clock, in-memory settings, a session registry and a lambda in place of the outside
 * service, so the back-off between retries costs no real time. complete() blocks, so it runs on a
 * second thread while the test's own thread serves the sign-ins queued on the bridge. A test first
 * sets the saved session, the server's script and the fixture's switches, then calls complete(),
 * then reads what was recorded.
 */
#include "cloud/assist_model_router.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <future>
#include <mutex>
#include <thread>

#include "cloud/cloud_session_registry.h"
#include "cloud/full_translation_toggle.h"
#include "cloud/saved_session_files.h"
#include "foundation/user_defaults.h"
#include "support/cloud_client_fixture.h"
#include "support/queued_main_thread_bridge.h"
#include "support/virtual_blocking_clock.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::ScriptedReply;
using Task = AIRequest::Task;
using Result = std::expected<AssistCompletion, AssistFailure>;

// One server-sent event, closed by its blank line. The text goes into the JSON unescaped, so it
// must hold no quote or backslash.
QByteArray delta(const QByteArray& text) { return "data: {\"delta\":\"" + text + "\"}\n\n"; }
// Marks a complete answer; a stream that closes without it fails with incompleteStream, even when
// text arrived.
const QByteArray kDone = "data: {\"done\":true}\n\n";

// 503 lies in the 502–504 range that the router retries. The "error" value comes back as the text
// of the CloudError, here http(503, "busy").
ScriptedReply busy() { return ScriptedReply::json(503, R"({"error":"busy"})"); }
ScriptedReply unauthorized() { return ScriptedReply::json(401, R"({"error":"invalid_token"})"); }

// Texts the caller's callback received, from whichever thread.
class Received {
 public:
  // The callback keeps a bare pointer to this object, which must therefore outlive the calls of
  // the router it is handed to.
  AssistModelRouter::TextCallback callback() {
    return [this](const QString& text, AssistProvider provider) {
      std::lock_guard lock(mutex_);
      texts_.append(text);
      providers_.push_back(provider);
    };
  }
  // Copies under the lock, so a test may look while a cloud job is still running.
  QStringList texts() const {
    std::lock_guard lock(mutex_);
    return texts_;
  }
  std::vector<AssistProvider> providers() const {
    std::lock_guard lock(mutex_);
    return providers_;
  }

 private:
  mutable std::mutex mutex_;
  QStringList texts_;
  std::vector<AssistProvider> providers_;
};

class AssistModelRouterTest : public test::CloudClientTest {
 protected:
  // The clock is a parameter so that a test can rebuild the router on real time. The rest points
  // into the fixture, whose members must outlive the router.
  AssistModelRouter::Services services(std::shared_ptr<BlockingClock> clock) {
    return AssistModelRouter::Services{
        .makeClient = [this]() -> std::expected<CloudClient, CloudError> {
          // Read at each attempt, not when the router is built, so a test can still set it in its
          // body.
          if (brokenEndpoint) return std::unexpected(CloudError::invalidEndpoint());
          return client();
        },
        .mainThread = bridge,
        .sessions = &sessions,
        .defaults = defaults.get(),
        .clock = std::move(clock),
        .chat = [this](const QString& system, const QString& user,
                       const ChatCompletionsClient::TextUpdate& onText,
                       double timeout) -> std::expected<QString, ChatCompletionsFailure> {
          // Records the call, plays back chatTexts as growing snapshots and ends with chatAnswer.
          // The lock is held during onText, so nothing called from there may take chatMutex again.
          std::lock_guard lock(chatMutex);
          chatCalls.push_back({system, user, timeout});
          for (const QString& text : chatTexts) onText(text);
          return chatAnswer;
        },
    };
  }

  // A failed ASSERT leaves only this helper, not the test that called it.
  void saveSession(const QString& token, SessionKind kind = SessionKind::device) {
    ASSERT_TRUE(client().sessionFiles().write(SavedSession{token, kind}).has_value());
  }

  // complete() on a thread of its own while this thread serves the sign-ins.
  Result complete(AssistRoute route, std::optional<AIRequest> request, double timeout = 30,
                  const CancellationToken& cancellation = {}) {
    return test::callServing(*bridge, scheduler, [&] {
      return router->complete(route, received.callback(), request, QStringLiteral("system"),
                              QStringLiteral("user"), timeout, cancellation);
    });
  }

  // Success, a failure of the outside service and a cloud failure that holds no CloudError all
  // give nothing, so comparing with an expected error fails for each of them.
  static std::optional<CloudError> cloudErrorOf(const Result& result) {
    if (result || result.error().cloudFailure() == nullptr) return std::nullopt;
    const CloudError* error = result.error().cloudFailure()->cloudError();
    return error ? std::optional<CloudError>(*error) : std::nullopt;
  }

  // One entry per request, in order of arrival. A missing header becomes an empty entry, so the
  // count still matches the number of attempts.
  std::vector<QByteArray> streamAuthorizations() const {
    std::vector<QByteArray> bearers;
    for (const auto& request : server.requests("/v1/ai/stream")) {
      bearers.push_back(request.header("Authorization").value_or(""));
    }
    return bearers;
  }

  struct ChatCall {
    QString system;
    QString user;
    double timeout;
  };

  // Must stay above `sessions`, which is built from it; members are initialized from top to
  // bottom.
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  CloudSessionRegistry sessions{*defaults};
  std::shared_ptr<test::QueuedMainThreadBridge> bridge =
      std::make_shared<test::QueuedMainThreadBridge>();
  std::shared_ptr<test::VirtualBlockingClock> clock =
      std::make_shared<test::VirtualBlockingClock>();
  bool brokenEndpoint = false;
  std::mutex chatMutex;
  std::vector<ChatCall> chatCalls;
  QStringList chatTexts;
  std::expected<QString, ChatCompletionsFailure> chatAnswer = QStringLiteral("outside");
  Received received;
  // Last: destroyed first, waiting for its jobs while everything they use still exists.
  std::unique_ptr<AssistModelRouter> router = std::make_unique<AssistModelRouter>(services(clock));
};

// Leaves `session` unset so that the registry's identifier is filled in, and sets only part of the
// profile so that tests can see how unset fields are sent.
AIRequest rewriteRequest() {
  AIRequest request;
  request.task = Task::rewrite;
  request.heard = QStringLiteral("自己紹介をお願いします");
  request.bankQuestion = QStringLiteral("q");
  AIRequest::Profile profile;
  profile.identity = QStringLiteral("me");
  profile.lengthSeconds = 20;
  profile.jlpt = QStringLiteral("N2");
  request.profile = profile;
  return request;
}

// The back-off before retry n is n × 700 ms: 700 ms, then 1400 ms, 2100 ms together. The third
// request succeeds.
TEST_F(AssistModelRouterTest, TwoBusyRepliesThenTheAnswer) {
  saveSession("tok-1");
  server.script("POST", "/v1/ai/stream",
                {busy(), busy(), ScriptedReply::eventStream({delta("a"), delta("b"), kDone})});
  const Result result = complete(AssistRoute::cloudOnly, rewriteRequest());

  ASSERT_TRUE(result.has_value()) << qPrintable(result.error().logDescription());
  EXPECT_EQ(*result, (AssistCompletion{"ab", AssistProvider::orvaneCloud}));
  // Each call carries the whole answer so far, hence "ab" and not "b".
  EXPECT_EQ(received.texts(), (QStringList{"a", "ab"}));
  EXPECT_EQ(received.providers(), (std::vector<AssistProvider>{AssistProvider::orvaneCloud,
                                                               AssistProvider::orvaneCloud}));
  // Measured on the virtual clock: nothing slept for real.
  EXPECT_EQ(clock->sleeps(), (std::vector<Duration>{700ms, 1400ms}));
  EXPECT_EQ(clock->slept(), 2100ms);
  // A retry after a 503 keeps the same token; nothing is renewed.
  EXPECT_EQ(streamAuthorizations(), (std::vector<QByteArray>(3, QByteArray("Bearer tok-1"))));

  // The body: snake-case keys, the session of the registry filled in.
  const QJsonObject body = server.requests("/v1/ai/stream").back().jsonBody();
  // No session was opened in this test, yet asking the registry after the call gives the
  // identifier the request carried, so it stays the same between the two.
  const QString session = sessions.sessionId(CloudSessionKind::interview);
  EXPECT_EQ(session.size(), 36);
  EXPECT_EQ(body.value("session").toString(), session);
  EXPECT_EQ(body.value("task"), "rewrite");
  EXPECT_EQ(body.value("bank_question"), "q");
  EXPECT_EQ(body.value("heard").toString(), QStringLiteral("自己紹介をお願いします"));
  EXPECT_FALSE(body.contains("bankQuestion"));
  const QJsonObject profile = body.value("profile").toObject();
  EXPECT_EQ(profile.value("length_seconds"), 20);
  // A missing key reads as undefined and would not equal "", so this field has to be sent even
  // when empty.
  EXPECT_EQ(profile.value("language_level"), "");
  EXPECT_EQ(profile.value("jlpt"), "N2");
  EXPECT_FALSE(profile.contains("full_translation"));
  EXPECT_FALSE(profile.contains("gist_language")) << "absent, not null";
}

// The first try plus kMaxRetries = 2 makes three requests, all answered by the one scripted reply.
// There is no wait after the last failure: the total stays 700 + 1400 = 2100 ms.
TEST_F(AssistModelRouterTest, ThreeBusyRepliesEndTheSeries) {
  saveSession("tok-1");
  server.script("POST", "/v1/ai/stream", {busy()});
  const Result result = complete(AssistRoute::cloudOnly, rewriteRequest());
  EXPECT_EQ(cloudErrorOf(result), CloudError::http(503, QStringLiteral("busy")));
  EXPECT_EQ(server.requests("/v1/ai/stream").size(), 3u);
  EXPECT_EQ(clock->slept(), 2100ms);
}

// 500 is outside the retried range, so the first reply ends the call without a wait.
TEST_F(AssistModelRouterTest, OtherFailuresAreNotRetried) {
  saveSession("tok-1");
  server.script("POST", "/v1/ai/stream", {ScriptedReply::json(500, R"({"error":"boom"})")});
  EXPECT_EQ(cloudErrorOf(complete(AssistRoute::cloudOnly, rewriteRequest())),
            CloudError::http(500, QStringLiteral("boom")));
  EXPECT_EQ(server.requests("/v1/ai/stream").size(), 1u);
  EXPECT_TRUE(clock->sleeps().empty());
}

TEST_F(AssistModelRouterTest, AStalledStreamTimesOutAndDeliversNothingAfterwards) {
  // The real clock: the deadline is a transport wait against the loopback server.
  router = std::make_unique<AssistModelRouter>(services(BlockingClock::steady()));
  saveSession("tok-1");
  // Sends "a", then holds the connection open. "b" and the end event would follow only once the
  // stall is over, so text seen after the deadline would show up as a second entry.
  ScriptedReply reply = ScriptedReply::eventStream({delta("a")});
  reply.stallAfterPieces = true;
  reply.piecesAfterStall = {delta("b"), kDone};
  server.script("POST", "/v1/ai/stream", {reply});

  // 0.3 s of real time: long enough for "a" to arrive over the loopback, far shorter than the
  // stall.
  const Result result = complete(AssistRoute::cloudOnly, rewriteRequest(), 0.3);

  ASSERT_FALSE(result.has_value());
  EXPECT_TRUE(result.error().isTimeout()) << qPrintable(result.error().logDescription());
  // Promptly: the stream is still stalled (it would stall for 30 s before finishing).
  EXPECT_TRUE(server.waitForStall(0ms));
  EXPECT_EQ(received.texts(), QStringList{"a"});
  router.reset();  // waits for its job, which must end without the stream
  // Checked again now that the job has ended: neither the deadline nor the shutdown delivered more
  // text.
  EXPECT_EQ(received.texts(), QStringList{"a"});
  // Released only after the router is gone. Earlier, the stream could have finished normally, and
  // the job's end would no longer prove that the transfer had been aborted.
  server.releaseStalls();
  EXPECT_TRUE(server.waitForClosedStream()) << "the transfer was aborted";
}

TEST_F(AssistModelRouterTest, CancellingTheCallerStopsTheWait) {
  saveSession("tok-1");
  ScriptedReply reply = busy();
  reply.stallBeforeReply = true;
  server.script("POST", "/v1/ai/stream", {reply});
  const CancellationToken cancellation;
  // Waits until the server holds the request, so the cancellation lands in the middle of the
  // attempt and not before it starts.
  std::thread canceller([&] {
    EXPECT_TRUE(server.waitForStall());
    cancellation.cancel();
  });
  const Result result =
      complete(AssistRoute::cloudThenChatCompletions, rewriteRequest(), 30, cancellation);
  // Joined before the first ASSERT, which may return from the test: destroying a thread that is
  // still joinable terminates the program.
  canceller.join();
  ASSERT_FALSE(result.has_value());
  EXPECT_TRUE(result.error().isCancelled());
  EXPECT_TRUE(chatCalls.empty()) << "a cancellation never falls back";
  // Lets the held 503 go out, a status that would normally be retried. reset() then waits for the
  // job, so the request count below is final.
  server.releaseStalls();
  router.reset();
  EXPECT_EQ(server.requests("/v1/ai/stream").size(), 1u) << "the cancelled job was not retried";
}

TEST_F(AssistModelRouterTest, A401WithADeviceSessionRenewsOnce) {
  saveSession("old");
  serveDeviceSessions();
  // Answers by token instead of by turn: "old" is refused, while "token-1", the one the device
  // sign-in hands out, gets the answer.
  server.respond("POST", "/v1/ai/stream", [](const test::RecordedRequest& request) {
    if (request.header("Authorization") == QByteArray("Bearer token-1")) {
      return ScriptedReply::eventStream({delta("ok"), kDone});
    }
    return unauthorized();
  });
  const Result result = complete(AssistRoute::cloudOnly, rewriteRequest());
  ASSERT_TRUE(result.has_value()) << qPrintable(result.error().logDescription());
  EXPECT_EQ(result->text, "ok");
  EXPECT_EQ(server.requests("/v1/device/session").size(), 1u);
  EXPECT_EQ(streamAuthorizations(), (std::vector<QByteArray>{"Bearer old", "Bearer token-1"}));
  // The renewal passed through the main-thread bridge, exactly once.
  EXPECT_EQ(bridge->served(), 1);
}

// The server refuses every token. The saved one fails, one sign-in follows, the new one fails too,
// and that second 401 is the result: two stream requests, one sign-in, no loop.
TEST_F(AssistModelRouterTest, A401AfterRenewalIsNotRenewedAgain) {
  saveSession("old");
  serveDeviceSessions();
  server.script("POST", "/v1/ai/stream", {unauthorized()});
  const Result result = complete(AssistRoute::cloudOnly, rewriteRequest());
  EXPECT_EQ(cloudErrorOf(result), CloudError::http(401, QStringLiteral("invalid_token")));
  EXPECT_EQ(server.requests("/v1/device/session").size(), 1u);
  EXPECT_EQ(server.requests("/v1/ai/stream").size(), 2u);
}

// Only device sessions are renewed. With an email session the 401 goes straight to the caller,
// although the server would have granted a device session.
TEST_F(AssistModelRouterTest, A401WithAnEmailSessionIsNotRenewed) {
  saveSession("mail", SessionKind::email);
  serveDeviceSessions();
  server.script("POST", "/v1/ai/stream", {unauthorized()});
  EXPECT_EQ(cloudErrorOf(complete(AssistRoute::cloudOnly, rewriteRequest())),
            CloudError::http(401, QStringLiteral("invalid_token")));
  EXPECT_TRUE(server.requests("/v1/device/session").empty());
  EXPECT_EQ(bridge->served(), 0);
}

// No session is saved here. The single recorded bearer is already the new token, so no request
// went out before the sign-in.
TEST_F(AssistModelRouterTest, WithoutASavedSessionThisComputerSignsInFirst) {
  serveDeviceSessions();
  server.script("POST", "/v1/ai/stream", {ScriptedReply::eventStream({delta("hi"), kDone})});
  const Result result = complete(AssistRoute::cloudOnly, rewriteRequest());
  ASSERT_TRUE(result.has_value()) << qPrintable(result.error().logDescription());
  EXPECT_EQ(streamAuthorizations(), std::vector<QByteArray>{"Bearer token-1"});
}

TEST_F(AssistModelRouterTest, ASignedOutComputerFailsWithoutNetwork) {
  // writeFile() is given a path relative to the test folder, so the folder and its slash are cut
  // off: with the folder "/tmp/x", 7 characters go and "/tmp/x/a/b" becomes "a/b". The marker is
  // what stops the automatic sign-in that the previous test relies on.
  writeFile(
      QFileInfo(client().sessionFiles().signedOutMarkerPath()).filePath().mid(path().size() + 1),
      "signed-out");
  const Result result = complete(AssistRoute::cloudOnly, rewriteRequest());
  EXPECT_EQ(cloudErrorOf(result), CloudError::signedOut());
  EXPECT_TRUE(server.requests().empty());
}

// Without an AIRequest the cloud has nothing to send, and this route has no second provider to
// turn to.
TEST_F(AssistModelRouterTest, CloudOnlyWithoutARequestIsUnsupportedAtOnce) {
  const Result result = complete(AssistRoute::cloudOnly, std::nullopt);
  EXPECT_EQ(cloudErrorOf(result), CloudError::cloudUnsupported());
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(chatCalls.empty());
}

// Needs no saved session: the attempt ends when the client cannot be built.
TEST_F(AssistModelRouterTest, AnUnacceptableBaseAddressFails) {
  brokenEndpoint = true;
  EXPECT_EQ(cloudErrorOf(complete(AssistRoute::cloudOnly, rewriteRequest())),
            CloudError::invalidEndpoint());
}

// The cloud uses up its three tries without delivering text, so the outside service takes over. It
// receives the full 40 s although the back-off already took 2.1 virtual seconds: the time-out
// applies to each provider, not to their sum.
TEST_F(AssistModelRouterTest, ACloudFailureBeforeAnyTextFallsBackToTheOutsideService) {
  saveSession("tok-1");
  server.script("POST", "/v1/ai/stream", {busy()});
  chatTexts = {"", "out", "outside"};
  const Result result = complete(AssistRoute::cloudThenChatCompletions, rewriteRequest(), 40);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, (AssistCompletion{"outside", AssistProvider::deepSeek}));
  ASSERT_EQ(chatCalls.size(), 1u);
  EXPECT_EQ(chatCalls[0].system, "system");
  EXPECT_EQ(chatCalls[0].user, "user");
  EXPECT_EQ(chatCalls[0].timeout, 40);
  EXPECT_EQ(received.texts(), (QStringList{"out", "outside"})) << "empty text is dropped";
  EXPECT_EQ(received.providers(),
            (std::vector<AssistProvider>{AssistProvider::deepSeek, AssistProvider::deepSeek}));
}

// The outside service was tried, as its one call shows, but the caller gets the cloud's 503 and
// not the missing key.
TEST_F(AssistModelRouterTest, WhenBothFailTheCloudsErrorIsThrown) {
  saveSession("tok-1");
  server.script("POST", "/v1/ai/stream", {busy()});
  chatAnswer = std::unexpected(ChatCompletionsFailure(ChatCompletionsFailure::ClientError{
      ChatCompletionsFailure::ClientError::Kind::noKey, 0, {}}));
  EXPECT_EQ(cloudErrorOf(complete(AssistRoute::cloudThenChatCompletions, rewriteRequest())),
            CloudError::http(503, QStringLiteral("busy")));
  EXPECT_EQ(chatCalls.size(), 1u);
}

// The stream closes after "a" without the end event. Falling back now would give the caller a
// second answer after part of the first.
TEST_F(AssistModelRouterTest, AFailureAfterStreamedTextDoesNotFallBack) {
  saveSession("tok-1");
  server.script("POST", "/v1/ai/stream", {ScriptedReply::eventStream({delta("a")})});
  const Result result = complete(AssistRoute::cloudThenChatCompletions, rewriteRequest());
  EXPECT_EQ(cloudErrorOf(result), CloudError::incompleteStream());
  EXPECT_TRUE(chatCalls.empty());
  EXPECT_EQ(received.texts(), QStringList{"a"});
}

TEST_F(AssistModelRouterTest, SessionIdentifiersByTask) {
  saveSession("tok-1");
  server.script("POST", "/v1/ai/stream", {ScriptedReply::eventStream({delta("x"), kDone})});
  // This interview is opened and ended while the briefing stays open. The rows show that an ended
  // session still lends its identifier to later requests.
  sessions.open(QStringLiteral("INTERVIEW-1"), CloudSessionKind::interview);
  sessions.end(QStringLiteral("INTERVIEW-1"));
  sessions.open(QStringLiteral("BRIEFING-OPEN"), CloudSessionKind::briefing);

  struct Row {
    Task task;
    std::optional<QString> given;
    std::optional<QString> sent;
  };
  // Columns: the task, the identifier set by the caller, the one expected in the body. The first
  // three tasks send none even though a briefing is open, and the last row shows that a caller's
  // own identifier is kept even for such a task.
  const std::vector<Row> rows = {
      {Task::notes, std::nullopt, std::nullopt},
      {Task::briefingLive, std::nullopt, std::nullopt},
      {Task::briefingDeep, std::nullopt, std::nullopt},
      {Task::briefingRewrite, std::nullopt, std::nullopt},
      {Task::rewrite, std::nullopt, QStringLiteral("INTERVIEW-1")},
      {Task::debrief, std::nullopt, QStringLiteral("INTERVIEW-1")},
      {Task::briefingMinutes, std::nullopt, QStringLiteral("BRIEFING-OPEN")},
      {Task::notes, QStringLiteral("OWN"), QStringLiteral("OWN")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(toRaw(row.task).toStdString());
    // Cleared for each row, so that back() below can only be this row's request.
    server.clearRequests();
    AIRequest request;
    request.task = row.task;
    request.session = row.given;
    ASSERT_TRUE(complete(AssistRoute::cloudOnly, request).has_value());
    const QJsonObject body = server.requests("/v1/ai/stream").back().jsonBody();
    if (row.sent) {
      EXPECT_EQ(body.value("session").toString(), *row.sent);
    } else {
      EXPECT_FALSE(body.contains("session"));
    }
  }
}

TEST_F(AssistModelRouterTest, FullTranslationIsAskedForRewritesWithAProfile) {
  saveSession("tok-1");
  server.script("POST", "/v1/ai/stream", {ScriptedReply::eventStream({delta("x"), kDone})});
  defaults->set(FullTranslationToggle::kKey, true);
  struct Row {
    Task task;
    bool withProfile;
    bool asked;
  };
  // With the setting on, the field needs both a profile and a suitable task: the third row lacks
  // the profile, the fourth has a task that does not qualify.
  for (const Row& row : std::vector<Row>{{Task::rewrite, true, true},
                                         {Task::deepen, true, true},
                                         {Task::rewrite, false, false},
                                         {Task::directions, true, false}}) {
    server.clearRequests();
    AIRequest request = rewriteRequest();
    request.task = row.task;
    if (!row.withProfile) request.profile.reset();
    ASSERT_TRUE(complete(AssistRoute::cloudOnly, request).has_value());
    // A body without a profile yields an empty object here, so contains() is false and that row
    // needs no special case.
    const QJsonObject profile =
        server.requests("/v1/ai/stream").back().jsonBody().value("profile").toObject();
    EXPECT_EQ(profile.contains("full_translation"), row.asked) << toRaw(row.task).toStdString();
    if (row.asked) {
      EXPECT_EQ(profile.value("full_translation"), true);
    }
  }
}

// Records store these strings, so changing one would make existing records unreadable. An unknown
// string gives nothing, not a default provider.
TEST(AssistProviderTest, RawValues) {
  EXPECT_EQ(toRaw(AssistProvider::orvaneCloud), "orvaneCloud");
  EXPECT_EQ(toRaw(AssistProvider::deepSeek), "deepSeek");
  EXPECT_EQ(assistProviderFromRaw("deepSeek"), AssistProvider::deepSeek);
  EXPECT_EQ(assistProviderFromRaw("orvaneCloud"), AssistProvider::orvaneCloud);
  EXPECT_FALSE(assistProviderFromRaw("openAI").has_value());
}

}  // namespace
}  // namespace orvane
