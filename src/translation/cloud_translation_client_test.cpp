/*
 * Runs the cloud translation client against a scripted local HTTP server and checks both what it
 * sends and what it makes of each reply. A test saves a session or lets the client sign in,
 * scripts the server's answers, makes the call through a freshly built client, and then reads the
 * outcome together with the requests the server recorded. Network failures and idle time-outs come
 * from a transport placed between client and server, which also keeps the time-out each request
 * asked for. Translation and session calls share this fixture because both use the same saved
 * token and renewal, yet they map a missing network differently.
 */
#include "translation/cloud_translation_client.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include "cloud/cloud_endpoint.h"
#include "cloud/saved_session_files.h"
#include "cloud/sha256_hex.h"
#include "foundation/env.h"
#include "support/cloud_client_fixture.h"
#include "support/interposed_http_transport.h"
#include "support/ui_language.h"
#include "translation/live_cloud_translation.h"

namespace orvane {
namespace {

using test::ScriptedReply;
using Outcome = CloudTranslationBackend::Outcome;
using SessionOutcome = std::expected<void, CloudTranslationFailure>;

const QByteArray kTranslatePath = "/v1/translate";

// Builds a 200 reply whose pieces are sent 2 ms apart, so that a test can deliver a stream in
// parts and choose where each part ends.
ScriptedReply eventStream(QList<QByteArray> pieces) {
  ScriptedReply reply;
  reply.status = 200;
  reply.contentType = "text/event-stream";  // compressed (held back) with a parameter
  reply.pieces = std::move(pieces);
  reply.pieceInterval = std::chrono::milliseconds(2);
  return reply;
}

// A stream of one closing frame and no deltas, for tests that care about the request or the result
// only. closing("ok") sends data: {"done":true,"text":"ok"} and a line feed.
ScriptedReply closing(const QString& text) {
  return eventStream(
      {"data: " +
       QJsonDocument(QJsonObject{{"done", true}, {"text", text}}).toJson(QJsonDocument::Compact) +
       "\n"});
}

// Gives the tests a client on the scripted server plus the means to save a session, run a
// translation and look at the traffic from both ends: server for what arrived, transport for what
// was asked of the network.
class CloudTranslationClientTest : public test::CloudClientTest {
 protected:
  CloudTranslationClientTest() {
    // The wrapper passes requests on to the real curl transport, so the scripted server still
    // receives them, until a test sets a failure or a time scale on it.
    transport =
        std::make_shared<test::InterposedHttpTransport>(platform::CurlHttpTransport::shared());
  }

  CloudTranslationClient translationClient() {
    // Each call makes a new client, but on the same server, credential store and support
    // directory. That is why a session saved through one client is found by the next one in the
    // same test.
    auto made = CloudClient::make(
        server.baseUrl(),
        CloudClientServices{.transport = transport,
                            .httpPool = &pool,
                            .credentials = CredentialAccess(store, scheduler, pool),
                            .machineHash = [this] { return machine; },
                            .directory = path(QStringLiteral("support"))});
    EXPECT_TRUE(made.has_value());
    return CloudTranslationClient(*made);
  }

  void saveSession(const QString& token, SessionKind kind = SessionKind::device) {
    // Writing through the client's own session files puts the session where the calls will look
    // for it. ASSERT_TRUE leaves only this helper when it fails, so the test body would go on
    // after it.
    ASSERT_TRUE(translationClient().client().sessionFiles().write({token, kind}).has_value());
  }

  // A complete request that tests alter where they need to. Its kind, briefing, is also what the
  // body tests expect to see sent.
  static CloudTranslationRequest request(TranslationTier tier = TranslationTier::high) {
    CloudTranslationRequest r;
    r.tier = tier;
    r.session = QStringLiteral("8C1F0A52-4B0E-4E43-9A3E-1D2B3C4D5E6F");
    r.kind = CloudSessionKind::briefing;
    r.text = QStringLiteral("今日はいい天気です。");
    r.source = QStringLiteral("ja-JP");
    r.target = QStringLiteral("en-US");
    return r;
  }

  // Runs one translation, collecting the deltas in the order they came.
  Outcome translate(const CloudTranslationRequest& r,
                    const CancellationToken& cancellation = CancellationToken()) {
    // Emptied first, so that in tests with several translations the list holds the deltas of the
    // latest one.
    deltas.clear();
    // Held in a local variable so that the client outlives the coroutine, which run() drives to
    // its end before this method returns.
    auto backend = translationClient();
    return run(backend.translate(
        r, [this](const QString& delta) { deltas.append(delta); }, cancellation));
  }

  // Counts the requests that reached the device sign-in path, whether or not they succeeded.
  // Renewal shows up here as one more sign-in.
  size_t signIns() const { return server.requests("/v1/device/session").size(); }
  std::vector<test::RecordedRequest> translations() const {
    return server.requests(kTranslatePath);
  }

  std::shared_ptr<test::InterposedHttpTransport> transport;
  QStringList deltas;
};

// False for a success as well as for cancellation or a cloud error, so a true result pins down the
// exact failure.
bool isSkipped(const Outcome& outcome) {
  return !outcome && outcome.error().is(CloudTranslationError::skipped);
}

// --- The streamed call ------------------------------------------------------------------------

TEST_F(CloudTranslationClientTest, DeltasArriveInOrderAndTheClosingTextIsTheResult) {
  serveDeviceSessions();
  // The frames vary what a reader of event streams must cope with: a comment line, "data:" with
  // and without a space after it, a CRLF ending, and an empty delta that must not reach the
  // callback.
  server.script("POST", kTranslatePath,
                {eventStream({"data: {\"delta\":\"It's \"}\n", ": keep-alive\n\n",
                              "data:{\"delta\":\"fine\"}\r\n", "data: {\"delta\":\"\"}\n",
                              "data: {\"delta\":\" weather\"}\n",
                              "data: {\"done\":true,\"text\":\"It's nice weather today.\","
                              "\"usage\":{\"input\":12,\"output\":7,\"cached\":0}}\n"})});

  const Outcome outcome = translate(request());

  ASSERT_TRUE(outcome.has_value()) << outcome.error().logDescription().toStdString();
  EXPECT_EQ(deltas, (QStringList{"It's ", "fine", " weather"}));
  // The deltas joined would read "It's fine weather". The closing text differs on purpose, which
  // shows that the result is taken from the closing frame and not pieced together.
  EXPECT_EQ(outcome->text, "It's nice weather today.");
  EXPECT_EQ(outcome->usage, (TranslationUsage{12, 7, 0}));

  // Signed in first (no saved session), then one request with the new token.
  EXPECT_EQ(signIns(), 1u);
  const auto sentRequests = translations();
  ASSERT_EQ(sentRequests.size(), 1u);
  const test::RecordedRequest& sent = sentRequests[0];
  EXPECT_EQ(sent.header("Authorization"), "Bearer token-1");
  EXPECT_EQ(sent.header("Accept"), "text/event-stream");
  EXPECT_EQ(sent.header("Content-Type"), "application/json");
  // Only the session calls name the interface language; a translation carries its languages in the
  // body.
  EXPECT_EQ(sent.header("Accept-Language"), std::nullopt);
  // The two requests are the sign-in and the translation, in that order, so back() is the
  // translation.
  ASSERT_EQ(transport->requests().size(), 2u);
  EXPECT_EQ(transport->requests().back().idleTimeout, std::chrono::milliseconds(3500));
}

// One row of the body test: the tier, the optional context given to the request, and the keys
// expected in the JSON. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct BodyCase {
  const char* name;
  TranslationTier tier;
  std::optional<QString> persona;
  std::optional<QString> company;
  QStringList terms;
  QList<CloudTranslationRequest::Turn> history;
  bool draft;
  QStringList keys;  // every key the body must hold, and no other
};

class CloudTranslationBodyTest : public CloudTranslationClientTest,
                                 public ::testing::WithParamInterface<BodyCase> {};

TEST_P(CloudTranslationBodyTest, TheBodyHoldsTheKeysOfItsTier) {
  const BodyCase& c = GetParam();
  // A saved token spares the sign-in, for which this test scripts no answer.
  saveSession(QStringLiteral("token-0"));
  server.script("POST", kTranslatePath, {closing(QStringLiteral("ok"))});
  CloudTranslationRequest r = request(c.tier);
  r.persona = c.persona;
  r.company = c.company;
  r.terms = c.terms;
  r.history = c.history;
  r.draft = c.draft;

  ASSERT_TRUE(translate(r).has_value());

  ASSERT_EQ(translations().size(), 1u);
  const QJsonObject body = translations()[0].jsonBody();
  QStringList keys = body.keys();
  QStringList expected = c.keys;
  // Both lists are sorted because list equality depends on order, while only the set of keys
  // matters. An extra key fails the test just as a missing one does.
  keys.sort();
  expected.sort();
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(body["tier"], toRaw(c.tier));
  EXPECT_EQ(body["kind"], "briefing");
  EXPECT_EQ(body["session"], r.session);
  EXPECT_EQ(body["text"], r.text);
  EXPECT_EQ(body["stream"], true);
  // Nothing is needed for the false case: the key list above already fails if "draft" is sent
  // without being asked for.
  if (c.draft) {
    EXPECT_EQ(body["draft"], true);
  }
  // The count also covers empty lists: with no terms given, a tier that sends the key must send an
  // empty array.
  if (body.contains("terms")) {
    EXPECT_EQ(body["terms"].toArray().size(), c.terms.size());
  }
  if (body.contains("history")) {
    EXPECT_EQ(body["history"].toArray().size(), c.history.size());
    for (const QJsonValue& turn : body["history"].toArray()) {
      EXPECT_TRUE(turn.toObject().contains("source") && turn.toObject().contains("translation"));
    }
  }
}

// The keys every tier sends. The rows below add to this list what their tier or their data brings
// in.
const QStringList kAlways{"tier", "session", "kind", "text", "source", "target", "stream"};
const QList<CloudTranslationRequest::Turn> kHistory{{"前の文。", "The sentence before."}};

// Mid drops persona, company, terms and history even when they are given. High and ultra send the
// background without history, and max adds history, as an empty array if there is none. Persona
// and company are left out when they are nullopt but sent when they are empty strings, as the
// draft row shows; terms are sent by high, max and ultra even when empty.
INSTANTIATE_TEST_SUITE_P(
    Tiers, CloudTranslationBodyTest,
    ::testing::Values(BodyCase{"MidSendsNoBackgroundAndNoHistory",
                               TranslationTier::mid,
                               "Engineer",
                               "Acme",
                               {"Acme"},
                               kHistory,
                               false,
                               kAlways},
                      BodyCase{"HighSendsEmptyTermsButNoHistory",
                               TranslationTier::high,
                               "Engineer",
                               "Acme",
                               {},
                               kHistory,
                               false,
                               kAlways + QStringList{"persona", "company", "terms"}},
                      BodyCase{"MaxAlwaysSendsHistory",
                               TranslationTier::max,
                               "Engineer",
                               "Acme",
                               {"Acme"},
                               {},
                               false,
                               kAlways + QStringList{"persona", "company", "terms", "history"}},
                      BodyCase{"MaxWithHistory",
                               TranslationTier::max,
                               std::nullopt,
                               std::nullopt,
                               {},
                               kHistory,
                               false,
                               kAlways + QStringList{"terms", "history"}},
                      BodyCase{"UltraSendsOnlyTheGivenOfPersonaAndCompany",
                               TranslationTier::ultra,
                               std::nullopt,
                               "Acme",
                               {},
                               kHistory,
                               false,
                               kAlways + QStringList{"company", "terms"}},
                      BodyCase{"ADraftSaysSo",
                               TranslationTier::max,
                               "",
                               "",
                               {},
                               {},
                               true,
                               kAlways +
                                   QStringList{"persona", "company", "terms", "history", "draft"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(CloudTranslationClientTest, OneRejectedTokenIsRenewedOnceAndTheSameBodyResent) {
  saveSession(QStringLiteral("stale"));
  serveDeviceSessions();
  // The answer depends on the token and not on the order of requests, so success is possible only
  // after the client has really switched to the new token.
  server.respond("POST", kTranslatePath, [](const test::RecordedRequest& r) {
    if (r.header("Authorization") != "Bearer token-1") {
      return ScriptedReply::json(401, R"({"error":"invalid_token"})");
    }
    return closing(QStringLiteral("Renewed."));
  });

  const Outcome outcome = translate(request());

  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->text, "Renewed.");
  EXPECT_EQ(signIns(), 1u);
  const auto sent = translations();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer stale");
  EXPECT_EQ(sent[1].header("Authorization"), "Bearer token-1");
  // The second request must repeat the first byte for byte; a body built anew could differ and
  // would be a different request to the service.
  EXPECT_EQ(sent[1].body, sent[0].body);
}

// Renewal happens once per call. Stale gets 401, the sign-in yields a fresh token, that gets 401
// too, and the call ends there with two translation requests and one sign-in instead of looping.
TEST_F(CloudTranslationClientTest, ASecondRejectionIsHttp401) {
  saveSession(QStringLiteral("stale"));
  serveDeviceSessions();
  server.script("POST", kTranslatePath, {ScriptedReply::json(401, R"({"error":"x"})")});

  const Outcome outcome = translate(request());

  ASSERT_FALSE(outcome.has_value());
  EXPECT_EQ(outcome.error(), CloudTranslationFailure(CloudError::http(401)));
  EXPECT_EQ(signIns(), 1u);
  EXPECT_EQ(translations().size(), 2u);
}

// A device sign-in would replace the user's email session with another kind of session, so the 401
// goes straight to the caller. Device sessions are served here, which means the count of 0
// sign-ins is the client's choice and not a lack of answers.
TEST_F(CloudTranslationClientTest, AnEmailSessionIsNeverRenewed) {
  saveSession(QStringLiteral("mail"), SessionKind::email);
  serveDeviceSessions();
  server.script("POST", kTranslatePath, {ScriptedReply::json(401, R"({"error":"x"})")});

  const Outcome outcome = translate(request());

  ASSERT_FALSE(outcome.has_value());
  EXPECT_EQ(outcome.error(), CloudTranslationFailure(CloudError::http(401)));
  EXPECT_EQ(signIns(), 0u);
  EXPECT_EQ(translations().size(), 1u);
}

TEST_F(CloudTranslationClientTest, SignedOutSendsNothing) {
  // The marker's name is the hash of the base URL plus ".signed-out", so signing out holds for one
  // endpoint. The path starts in the same "support" directory that the client is given.
  writeFile(QStringLiteral("support/Cloud/sessions/") +
                sha256Hex(translationClient().client().endpoint().baseUrlString()) +
                QStringLiteral(".signed-out"),
            "signed-out");
  serveDeviceSessions();

  const Outcome outcome = translate(request());

  ASSERT_FALSE(outcome.has_value());
  EXPECT_TRUE(outcome.error().is(CloudError::Kind::signedOut));
  // Looks at all requests, not just translations: with the marker present the client must not sign
  // this computer in again by itself.
  EXPECT_TRUE(server.requests().empty());
}

// With no saved session the sign-in comes first, and its 503 stays a cloud error with the server's
// reason. An error status such as 500 from the translation call itself would become skipped
// instead, so the two sources must be kept apart.
TEST_F(CloudTranslationClientTest, AFailedSignInIsPassedOnUnchanged) {
  server.script("POST", "/v1/device/session", {ScriptedReply::json(503, R"({"error":"down"})")});

  const Outcome outcome = translate(request());

  ASSERT_FALSE(outcome.has_value());
  EXPECT_EQ(outcome.error(), CloudTranslationFailure(CloudError::http(503, "down")));
  EXPECT_TRUE(translations().empty());
}

TEST_F(CloudTranslationClientTest, OtherStatusesAreSkipped) {
  saveSession(QStringLiteral("token-0"));
  // The body looks like a finished translation, yet the status decides: even 201, a success code
  // in HTTP, does not count as a result.
  for (int status : {201, 404, 500, 504}) {
    server.script("POST", kTranslatePath,
                  {ScriptedReply::json(status, R"({"done":true,"text":"no"})")});
    EXPECT_TRUE(isSkipped(translate(request()))) << status;
  }
}

TEST_F(CloudTranslationClientTest, ASilentServerIsSkippedAfterItsIdleTime) {
  saveSession(QStringLiteral("token-0"));
  ScriptedReply silent = eventStream({"data: {\"delta\":\"half\"}\n"});
  // After the one delta the server keeps the connection open and sends nothing more, so only the
  // idle time-out can end the call.
  silent.stallAfterPieces = true;
  server.script("POST", kTranslatePath, {silent});
  // The transfer's own idle time-out ends the call; a tenth of it keeps the test short.
  transport->setTimeScale(0.1);

  const Outcome outcome = translate(request());

  EXPECT_TRUE(isSkipped(outcome));
  EXPECT_EQ(deltas, QStringList{"half"}) << "deltas before the failure stay with the caller";
  ASSERT_EQ(transport->requests().size(), 1u);
  // The transport records the time-out as it was asked for, before scaling: 3500 ms, although the
  // wait itself lasts about 350 ms.
  EXPECT_EQ(transport->requests()[0].idleTimeout, CloudTranslationClient::kTranslateTimeout);
  EXPECT_EQ(CloudTranslationClient::kTranslateTimeout, std::chrono::milliseconds(3500));
}

// The status is 200 and the body ends normally, but without a "done" frame the text may be cut
// short. The deltas already delivered are not promoted to a result.
TEST_F(CloudTranslationClientTest, ABodyEndingWithoutClosingFrameIsSkipped) {
  saveSession(QStringLiteral("token-0"));
  server.script("POST", kTranslatePath,
                {eventStream({"data: {\"delta\":\"a\"}\n", "data: {\"delta\":\"b\"}\n"})});
  EXPECT_TRUE(isSkipped(translate(request())));
  EXPECT_EQ(deltas, (QStringList{"a", "b"}));
}

TEST_F(CloudTranslationClientTest, ALineOverTheLimitIsSkipped) {
  saveSession(QStringLiteral("token-0"));
  // A comment line of 65,537 bytes, then a closing frame that is never reached.
  const QByteArray tooLong = ": " + QByteArray(65535, 'c') + "\n";
  // The colon and space plus 65535 characters make 65537 bytes before the line feed. The limit
  // applies to comment lines too, although their content is ignored.
  server.script("POST", kTranslatePath,
                {eventStream({tooLong, "data: {\"done\":true,\"text\":\"late\"}\n"})});
  EXPECT_TRUE(isSkipped(translate(request())));
  // One byte less and the frame is read.
  const QByteArray longest = ": " + QByteArray(65534, 'c') + "\n";
  // Here 2 + 65534 gives 65536 bytes before the line feed, the longest line that is accepted.
  server.script("POST", kTranslatePath,
                {eventStream({longest, "data: {\"done\":true,\"text\":\"read\"}\n"})});
  const Outcome read = translate(request());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->text, "read");
}

// A missing network counts as skipped here, while the session calls report the same failure as
// offline. Cancellation by the transport must stay distinct from both.
TEST_F(CloudTranslationClientTest, NetworkFailuresOfTheTranslationAreSkipped) {
  saveSession(QStringLiteral("token-0"));
  transport->setFailure(
      platform::TransportError{platform::TransportError::Kind::notConnectedToInternet, {}});
  EXPECT_TRUE(isSkipped(translate(request())));
  transport->setFailure(platform::TransportError{platform::TransportError::Kind::cancelled, {}});
  const Outcome cancelled = translate(request());
  ASSERT_FALSE(cancelled.has_value());
  EXPECT_TRUE(cancelled.error().isCancelled());
}

TEST_F(CloudTranslationClientTest, AWithdrawnCallEndsAsCancelled) {
  saveSession(QStringLiteral("token-0"));
  CancellationToken cancellation;
  // Cancelled before the call starts, with a valid token saved, so nothing but the cancellation
  // can keep the request from being sent.
  cancellation.cancel();
  const Outcome outcome = translate(request(), cancellation);
  ASSERT_FALSE(outcome.has_value());
  EXPECT_TRUE(outcome.error().isCancelled());
  EXPECT_TRUE(translations().empty());
}

TEST_F(CloudTranslationClientTest, LiveTranslationBuildsAClientPerCall) {
  saveSession(QStringLiteral("token-0"));
  server.script("POST", kTranslatePath, {closing(QStringLiteral("Live."))});
  int built = 0;
  // The factory is asked again for every translation, so a changed endpoint would take effect with
  // the next sentence. Two calls therefore raise the counter to 2.
  LiveCloudTranslation live([&]() -> std::expected<CloudClient, CloudError> {
    ++built;
    return translationClient().client();
  });
  const CloudTranslationRequest r = request();
  // The delta callback is empty, which this reply permits because it consists of a closing frame
  // alone.
  const auto first = run(live.translate(r, {}, CancellationToken()));
  const auto second = run(live.translate(r, {}, CancellationToken()));
  ASSERT_TRUE(first.has_value() && second.has_value());
  EXPECT_EQ(first->text, "Live.");
  EXPECT_EQ(built, 2);

  // A factory that fails: the error from building the client must come out of translate() as a
  // cloud error, not as skipped.
  LiveCloudTranslation nowhere([this] {
    // Plain HTTP is accepted for the loopback address only.
    return CloudClient::make(
        QStringLiteral("http://example.com"),
        CloudClientServices{.transport = transport,
                            .httpPool = &pool,
                            .credentials = CredentialAccess(store, scheduler, pool),
                            .machineHash = {},
                            .directory = path(QStringLiteral("support"))});
  });
  // Removes the two translations made above, so that the empty list below speaks for the refused
  // call only.
  server.clearRequests();
  const auto refused = run(nowhere.translate(r, {}, CancellationToken()));
  ASSERT_FALSE(refused.has_value());
  EXPECT_TRUE(refused.error().is(CloudError::Kind::invalidEndpoint));
  EXPECT_TRUE(server.requests().empty());
}

// --- Session calls ----------------------------------------------------------------------------

TEST_F(CloudTranslationClientTest, TheAnnouncementCarriesTheUiLanguage) {
  // Stays in scope until the end of the test, so the language still applies when the call builds
  // its headers.
  const test::UiLanguage language("zh_TW");
  saveSession(QStringLiteral("token-0"));
  server.script("POST", "/v1/session/start", {ScriptedReply::json(204, "")});
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();

  // The temporary client lives until the end of the full expression, and run() finishes the
  // coroutine within it. Storing the task and running it in a later statement would leave it with
  // a destroyed client.
  const SessionOutcome outcome =
      run(translationClient().startCloudSession(id, CloudSessionKind::interview, false, true));

  EXPECT_TRUE(outcome.has_value());
  const auto sent = server.requests("/v1/session/start");
  ASSERT_EQ(sent.size(), 1u);
  // Chinese is named by its script and not by its region: zh_TW becomes zh-Hant.
  EXPECT_EQ(sent[0].header("Accept-Language"), "zh-Hant");
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer token-0");
  EXPECT_EQ(
      sent[0].jsonBody(),
      (QJsonObject{{"session", id}, {"kind", "interview"}, {"ultra", false}, {"fulltext", true}}));
  EXPECT_EQ(transport->requests().back().idleTimeout, std::chrono::seconds(5));
}

TEST_F(CloudTranslationClientTest, TheStartOfASessionSendsUltraAlwaysAndFulltextOnlyWhenTrue) {
  saveSession(QStringLiteral("token-0"));
  struct Case {
    bool ultra;
    bool fulltext;
    QJsonObject body;
  };
  // Whole objects are compared, so sending "fulltext": false would fail the first two rows, and
  // leaving out "ultra": false would fail the second.
  const std::vector<Case> cases = {
      {true, false, QJsonObject{{"session", "S"}, {"kind", "briefing"}, {"ultra", true}}},
      {false, false, QJsonObject{{"session", "S"}, {"kind", "briefing"}, {"ultra", false}}},
      {true, true,
       QJsonObject{{"session", "S"}, {"kind", "briefing"}, {"ultra", true}, {"fulltext", true}}},
  };
  for (const Case& c : cases) {
    server.script("POST", "/v1/session/start", {ScriptedReply::json(204, "")});
    const SessionOutcome outcome = run(translationClient().startCloudSession(
        QStringLiteral("S"), CloudSessionKind::briefing, c.ultra, c.fulltext));
    EXPECT_TRUE(outcome.has_value());
    const auto sent = server.requests("/v1/session/start");
    ASSERT_FALSE(sent.empty());
    // Requests add up over the rounds because the record is not cleared, so the last one belongs
    // to the current case.
    EXPECT_EQ(sent.back().jsonBody(), c.body) << c.ultra << c.fulltext;
  }
}

TEST_F(CloudTranslationClientTest, TheEndOfASessionIsRenewedOnceLikeTheTranslation) {
  const env::ScopedOverride language("LANGUAGE", QStringLiteral("ko_KR"));
  saveSession(QStringLiteral("stale"));
  serveDeviceSessions();
  // Accepts token-1 alone, the token the sign-in hands out, so the saved one is refused and the
  // renewal has to take place.
  serveAuthorized("POST", "/v1/session/end", {QStringLiteral("token-1")});

  const SessionOutcome outcome = run(translationClient().endCloudSession(QStringLiteral("S-1")));

  EXPECT_TRUE(outcome.has_value());
  const auto sent = server.requests("/v1/session/end");
  ASSERT_EQ(sent.size(), 2u);
  // Reads the second request, the one sent after renewal, to show that the resend keeps the
  // language header and the body. The region is dropped here: ko_KR becomes ko.
  EXPECT_EQ(sent[1].header("Accept-Language"), "ko");
  EXPECT_EQ(sent[1].jsonBody(), (QJsonObject{{"session", "S-1"}}));
  EXPECT_EQ(signIns(), 1u);
  EXPECT_EQ(transport->requests().back().idleTimeout, std::chrono::seconds(8));
}

TEST_F(CloudTranslationClientTest, SessionCallFailuresAreMapped) {
  saveSession(QStringLiteral("token-0"));
  server.script("POST", "/v1/session/start", {ScriptedReply::json(500, "{}")});
  const auto start = [&] {
    return run(translationClient().startCloudSession(QStringLiteral("S"),
                                                     CloudSessionKind::briefing, false, false));
  };
  // The server was reached and answered 500, so this is skipped and not offline.
  const SessionOutcome failed = start();
  ASSERT_FALSE(failed.has_value());
  EXPECT_TRUE(failed.error().is(CloudTranslationError::skipped));

  struct NetworkCase {
    platform::TransportError::Kind kind;
    std::optional<CloudTranslationError> expected;  // nothing: cancellation
  };
  // Only the two kinds that mean a missing or lost connection become offline. A time-out or a host
  // that refuses the connection says nothing certain about this computer's network and becomes
  // skipped.
  for (const NetworkCase& c :
       {NetworkCase{platform::TransportError::Kind::notConnectedToInternet,
                    CloudTranslationError::offline},
        NetworkCase{platform::TransportError::Kind::networkConnectionLost,
                    CloudTranslationError::offline},
        NetworkCase{platform::TransportError::Kind::timedOut, CloudTranslationError::skipped},
        NetworkCase{platform::TransportError::Kind::cannotConnectToHost,
                    CloudTranslationError::skipped},
        NetworkCase{platform::TransportError::Kind::cancelled, std::nullopt}}) {
    // Replaces the failure of the previous round. From here on the transport fails the calls, so
    // the scripted 500 no longer plays a part.
    transport->setFailure(platform::TransportError{c.kind, {}});
    const SessionOutcome outcome = start();
    ASSERT_FALSE(outcome.has_value());
    EXPECT_EQ(outcome.error().translationError(), c.expected)
        << platform::TransportError::kindName(c.kind).toStdString();
    // Cancellation has no translation error, so exactly the row without an expected value must
    // report itself as cancelled.
    EXPECT_EQ(outcome.error().isCancelled(), !c.expected.has_value());
  }
  // Fixes the interface language, because the text compared below is the English one.
  const env::ScopedOverride language("LANGUAGE", QStringLiteral("en_US"));
  transport->setFailure(
      platform::TransportError{platform::TransportError::Kind::notConnectedToInternet, {}});
  EXPECT_EQ(start().error().localizedDescription(), "Offline. Retrying when connected.");
}

// No session is saved, so the failure strikes the sign-in before the session call can be sent. It
// must still be mapped to offline and not passed on as a failed sign-in.
TEST_F(CloudTranslationClientTest, ASessionCallWhoseSignInFindsNoNetworkIsOffline) {
  transport->setFailure(
      platform::TransportError{platform::TransportError::Kind::notConnectedToInternet, {}});
  const SessionOutcome outcome = run(translationClient().endCloudSession(QStringLiteral("S")));
  ASSERT_FALSE(outcome.has_value());
  EXPECT_TRUE(outcome.error().is(CloudTranslationError::offline));
}

}  // namespace
}  // namespace orvane
