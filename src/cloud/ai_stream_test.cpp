/*
 * Runs the streamed AI call against the fixture's scripted server and checks both the value it
 * returns and the texts it delivers on the way. Each test scripts the reply first and then makes
 * the call, which blocks until the transfer ends. The partial texts collect in `updates`, so a
 * test can tell an answer that failed early from one that failed after text was shown. The cases
 * run from the request's headers and body through refused replies and early ends to the size limit
 * and a cancel from a second thread.
 */
#include "cloud/ai_stream.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <future>
#include <thread>

#include "cloud/ai_request.h"
#include "cloud/cloud_client.h"
#include "support/cloud_client_fixture.h"

namespace orvane {
namespace {

using test::ScriptedReply;
using Kind = CloudError::Kind;

// The blank line ends the event. The text goes into the JSON unescaped, so it must hold no quote
// or backslash.
QByteArray delta(const QByteArray& text) { return "data: {\"delta\":\"" + text + "\"}\n\n"; }
const QByteArray kDone = "data: {\"done\":true}\n\n";

class StreamAITest : public test::CloudClientTest {
 protected:
  std::expected<QString, CloudFailure> stream(const std::optional<QString>& token,
                                              const CancellationToken& cancellation = {}) {
    return client().ai().stream(
        request, token, std::chrono::seconds(5),
        [this](const QString& text) { updates.append(text); }, cancellation);
  }

  // Gives nothing for a success and for a transport failure alike, so a comparison with a kind
  // fails in both cases instead of dereferencing a null error.
  static std::optional<Kind> kindOf(const std::expected<QString, CloudFailure>& result) {
    if (result || result.error().cloudError() == nullptr) return std::nullopt;
    return result.error().cloudError()->kind();
  }

  static AIRequest sampleRequest() {
    AIRequest request;
    request.task = AIRequest::Task::rewrite;
    request.bankQuestion = QStringLiteral("q");
    request.session = QStringLiteral("S-1");
    return request;
  }

  AIRequest request = sampleRequest();
  // Each entry is the whole answer so far, not the added piece.
  QStringList updates;
};

TEST_F(StreamAITest, PostsTheRequestAndStreamsTheAnswer) {
  server.script("POST", "/v1/ai/stream",
                {ScriptedReply::eventStream({delta("a"), delta("b"), kDone})});
  const auto answer = stream(QStringLiteral("tok"));
  EXPECT_EQ(answer, (std::expected<QString, CloudFailure>(QStringLiteral("ab"))));
  // Three events give two updates, because the closing event adds no text.
  EXPECT_EQ(updates, (QStringList{"a", "ab"}));

  const auto sent = server.requests("/v1/ai/stream");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].header("Authorization"), QByteArray("Bearer tok"));
  EXPECT_EQ(sent[0].header("Accept"), QByteArray("text/event-stream"));
  EXPECT_EQ(sent[0].header("Content-Type"), QByteArray("application/json"));
  // Comparing the whole object also shows that fields left unset in the request are not sent.
  EXPECT_EQ(sent[0].jsonBody(),
            (QJsonObject{{"task", "rewrite"}, {"bank_question", "q"}, {"session", "S-1"}}));
}

TEST_F(StreamAITest, WithoutATokenThereIsNoAuthorization) {
  server.script("POST", "/v1/ai/stream", {ScriptedReply::eventStream({delta("a") + kDone})});
  EXPECT_TRUE(stream(std::nullopt).has_value());
  ASSERT_EQ(server.requests("/v1/ai/stream").size(), 1u);
  EXPECT_FALSE(server.requests("/v1/ai/stream")[0].header("Authorization").has_value());
}

TEST_F(StreamAITest, StatusesOtherThan200Fail) {
  struct Row {
    int status;
    QByteArray body;
    std::optional<QString> code;
  };
  // The error code is read from the first 4096 bytes only.
  const QByteArray longBody = R"({"error":"busy","pad":")" + QByteArray(5000, 'x') + R"("})";
  // 201 is a success in HTTP but still fails here. The long body starts with a readable code, yet
  // its first 4096 bytes are not a complete JSON object, so it gives no code, just as the body
  // that is not JSON.
  const std::vector<Row> rows = {
      {201, R"({"error":"created"})", QStringLiteral("created")},
      {503, R"({"error":"busy"})", QStringLiteral("busy")},
      {401, "not json", std::nullopt},
      {503, longBody, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.status);
    updates.clear();
    ScriptedReply reply = ScriptedReply::json(row.status, row.body);
    // With the right content type, only the status can be the reason for the failure.
    reply.contentType = "text/event-stream";
    server.script("POST", "/v1/ai/stream", {reply});
    const auto result = stream(QStringLiteral("tok"));
    ASSERT_FALSE(result.has_value());
    ASSERT_NE(result.error().cloudError(), nullptr);
    EXPECT_EQ(*result.error().cloudError(), CloudError::http(row.status, row.code));
    EXPECT_TRUE(updates.isEmpty());
  }
}

TEST_F(StreamAITest, A200ThatIsNotAnEventStreamIsInvalid) {
  // The body is a complete, valid stream, so only the content type can be refused.
  ScriptedReply reply = ScriptedReply::json(200, delta("a") + kDone);
  reply.contentType = "application/json; charset=utf-8";
  server.script("POST", "/v1/ai/stream", {reply});
  EXPECT_EQ(kindOf(stream(QStringLiteral("tok"))), Kind::invalidResponse);
  EXPECT_TRUE(updates.isEmpty());
}

TEST_F(StreamAITest, AnEventStreamWithParametersIsAccepted) {
  ScriptedReply reply = ScriptedReply::eventStream({delta("a") + kDone});
  reply.contentType = "text/event-stream; charset=utf-8";
  server.script("POST", "/v1/ai/stream", {reply});
  EXPECT_TRUE(stream(QStringLiteral("tok")).has_value());
}

TEST_F(StreamAITest, ABodyWithoutClosingEventIsIncompleteButItsTextWasDelivered) {
  // The end of the body does not stand in for the closing event.
  server.script("POST", "/v1/ai/stream", {ScriptedReply::eventStream({delta("a"), delta("b")})});
  EXPECT_EQ(kindOf(stream(QStringLiteral("tok"))), Kind::incompleteStream);
  EXPECT_EQ(updates, (QStringList{"a", "ab"}));
}

TEST_F(StreamAITest, AnEndlessStreamEndsAtItsLimitWithWhatItHadShown) {
  // Keep-alive comments for ever: no line is too long, no event ever closes the answer.
  const QByteArray comments = QByteArray(": " + QByteArray(16 * 1024, '.') + "\n").repeated(16);
  // One comment line is 16387 bytes and a piece has 16 of them, 262192 bytes, so the 32nd piece
  // passes the limit of 8388608 bytes.
  ScriptedReply endless = ScriptedReply::eventStream({delta("a"), comments});
  endless.repeatUntilClosed = true;
  server.script("POST", "/v1/ai/stream", {endless});
  const auto result = stream(QStringLiteral("tok"));
  ASSERT_FALSE(result.has_value());
  const platform::TransportError* error = result.error().transportError();
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->kind, platform::TransportError::Kind::replyTooLarge);
  EXPECT_EQ(updates, QStringList{"a"});
  EXPECT_TRUE(server.waitForClosedStream());
  EXPECT_FALSE(result.error().localizedDescription().isEmpty());
}

TEST_F(StreamAITest, CancellingAbortsTheTransfer) {
  ScriptedReply reply = ScriptedReply::eventStream({delta("a")});
  reply.stallAfterPieces = true;
  // Would complete the answer if it were read, so a transfer that went on would show up as a
  // second update.
  reply.piecesAfterStall = {delta("b") + kDone};
  server.script("POST", "/v1/ai/stream", {reply});
  const CancellationToken cancellation;
  std::promise<void> firstText;
  std::thread canceller([&] {
    // Cancelled while the client waits for more of the body.
    firstText.get_future().wait();
    // The first text shows that the client has read the first piece, the stall that the server is
    // holding back the rest. Only after both does the cancel fall in the middle of the body.
    EXPECT_TRUE(server.waitForStall());
    cancellation.cancel();
  });
  const auto result = client().ai().stream(
      request, QStringLiteral("tok"), std::chrono::seconds(5),
      [&](const QString& text) {
        updates.append(text);
        // A promise can be set only once; a second set_value() would throw.
        if (updates.size() == 1) firstText.set_value();
      },
      cancellation);
  // Joined before the first ASSERT, which returns from the test on failure: destroying a thread
  // that is still joinable ends the process.
  canceller.join();
  ASSERT_FALSE(result.has_value());
  ASSERT_NE(result.error().transportError(), nullptr);
  EXPECT_EQ(result.error().transportError()->kind, platform::TransportError::Kind::cancelled);
  EXPECT_EQ(updates, QStringList{"a"});
  // Released only after the checks, so the rest of the answer cannot arrive while the call is
  // still running.
  server.releaseStalls();
  EXPECT_TRUE(server.waitForClosedStream()) << "the connection was given up";
}

}  // namespace
}  // namespace orvane
