/*
 * Checks the streaming chat client at two levels: line parsing, the request body and error texts
 * by direct calls, and whole exchanges over the curl transport with a scripted server, save for
 * one address that refuses connections. An exchange test scripts the reply first, then chat()
 * blocks until the client gives its result while the callback gathers texts on another thread.
 * Afterwards the test compares the result, the updates received and, in some cases, the requests
 * the server saw.
 */
#include "cloud/chat_completions_client.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <mutex>

#include "foundation/env.h"
#include "platform/net/curl_http_transport.h"
#include "support/fake_cloud_server.h"

namespace orvane {
namespace {

using test::ScriptedReply;
using ClientError = ChatCompletionsFailure::ClientError;
using Keys = std::expected<std::optional<QString>, KeyringReadError>;

// The content goes into the JSON unescaped, so pass only text without quotes, backslashes or
// control characters. The line ends in a single LF, which tests replace or chop to vary the line
// ending.
QByteArray chunk(const QByteArray& content) {
  return R"(data: {"choices":[{"delta":{"content":")" + content +
         R"("}}]})"
         "\n";
}

class ChatCompletionsClientTest : public ::testing::Test {
 protected:
  // The key source returns a copy of `keys` held by the lambda, so a test can stand in a good key,
  // an absent one or a key store error without touching a real store.
  ChatCompletionsClient client(Keys keys = QStringLiteral("sk-test")) {
    return ChatCompletionsClient(platform::CurlHttpTransport::shared(),
                                 QUrl(server.baseUrl() + QStringLiteral("/chat/completions")),
                                 [keys] { return keys; });
  }

  // The callback appends under the mutex because it runs on another thread than the test body.
  // Each entry is the whole answer so far, not just the added piece.
  std::expected<QString, ChatCompletionsFailure> chat(const ChatCompletionsClient& c,
                                                      double timeout = 10) {
    return c.streamChat(
        QStringLiteral("sys"), QStringLiteral("usr"),
        [this](const QString& text) {
          std::lock_guard lock(mutex);
          texts.append(text);
        },
        timeout);
  }

  // Returns a copy taken under the lock, so an assertion never reads the list while the callback
  // is appending to it.
  QStringList received() {
    std::lock_guard lock(mutex);
    return texts;
  }

  test::FakeCloudServer server;
  std::mutex mutex;
  QStringList texts;
};

// The rows cover the accepted shape, with and without the space after "data:" and with trailing
// blanks, then the near misses. The "event:" row carries valid JSON, so only its field name can
// cause the rejection; the numeric and empty contents show that a non-empty string is required.
TEST(ChatCompletionsParseTest, StreamLines) {
  struct Row {
    const char* line;
    std::optional<QString> piece;
  };
  const std::vector<Row> rows = {
      {R"(data: {"choices":[{"delta":{"content":"Hi"}}]})", QStringLiteral("Hi")},
      {R"(data:{"choices":[{"delta":{"content":" there"}}]}	 )", QStringLiteral(" there")},
      {"data: [DONE]", std::nullopt},
      {": keep-alive", std::nullopt},
      {"", std::nullopt},
      {R"(event: {"choices":[{"delta":{"content":"x"}}]})", std::nullopt},
      {"data: not json", std::nullopt},
      {R"(data: {"choices":[]})", std::nullopt},
      {R"(data: {"choices":["x"]})", std::nullopt},
      {R"(data: {"choices":[{"delta":{}}]})", std::nullopt},
      {R"(data: {"choices":[{"delta":{"content":""}}]})", std::nullopt},
      {R"(data: {"choices":[{"delta":{"content":5}}]})", std::nullopt},
      {R"(data: [1])", std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ChatCompletionsClient::parseStreamLine(QString::fromUtf8(row.line)), row.piece)
        << row.line;
  }
}

TEST(ChatCompletionsParseTest, RequestBody) {
  // Parsing the body before comparing makes key order and spacing irrelevant, while an extra or
  // absent key still fails. The order of the two messages does count, as they sit in an array.
  const QJsonObject body =
      QJsonDocument::fromJson(ChatCompletionsClient::requestBody("s", "u")).object();
  EXPECT_EQ(body, (QJsonObject{
                      {"model", "deepseek-flash"},
                      {"stream", true},
                      {"thinking", QJsonObject{{"type", "disabled"}}},
                      {"messages", QJsonArray{QJsonObject{{"role", "system"}, {"content", "s"}},
                                              QJsonObject{{"role", "user"}, {"content", "u"}}}},
                  }));
}

TEST_F(ChatCompletionsClientTest, StreamsTheWholeAnswerSoFar) {
  // A line split across deliveries, CR LF endings, noise, and a last line without LF.
  ScriptedReply reply = ScriptedReply::eventStream({chunk("Hel").left(20), chunk("Hel").mid(20),
                                                    ": ping\r\n", chunk("lo").replace("\n", "\r\n"),
                                                    "data: [DONE]\n", "\n", chunk("!").chopped(1)});
  // The first cut, after 20 bytes, falls just behind the opening quote of "delta", so neither
  // delivery can be parsed alone. The final piece lacks its LF and comes after "[DONE]", yet its
  // "!" must still reach the answer.
  server.script("POST", "/chat/completions", {reply});
  const auto answer = chat(client(QStringLiteral("  sk-test\n")));
  ASSERT_TRUE(answer.has_value()) << qPrintable(answer.error().logDescription());
  EXPECT_EQ(*answer, "Hello!");
  EXPECT_EQ(received(), (QStringList{"Hel", "Hello", "Hello!"}));

  const auto sent = server.requests("/chat/completions");
  ASSERT_EQ(sent.size(), 1u);
  // The key was given with blanks before it and a newline after it; the header must hold the
  // trimmed form.
  EXPECT_EQ(sent[0].header("Authorization"), QByteArray("Bearer sk-test"));
  EXPECT_EQ(sent[0].header("Content-Type"), QByteArray("application/json"));
  EXPECT_EQ(sent[0].jsonBody().value("model"), "deepseek-flash");
}

// Absent, empty and blank keys all count as no key. So does one with a line break inside, which
// trimming cannot remove and which would otherwise split the Authorization header in two.
TEST_F(ChatCompletionsClientTest, NoUsableKeySendsNothing) {
  for (const Keys& keys : {Keys(std::nullopt), Keys(QString()), Keys(QStringLiteral(" \n")),
                           Keys(QStringLiteral("sk\r\nX: 1"))}) {
    const auto result = chat(client(keys));
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().is(ClientError::Kind::noKey));
  }
  const auto locked = chat(client(std::unexpected(KeyringReadError{QStringLiteral("locked")})));
  ASSERT_FALSE(locked.has_value());
  // A key store error must come through unchanged and not be turned into noKey.
  EXPECT_EQ(locked.error(), ChatCompletionsFailure(KeyringReadError{QStringLiteral("locked")}));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(ChatCompletionsClientTest, AFailedStatusGivesItsBody) {
  // The body is 324 bytes long: 21 before the x's, 300 x's and 3 after. The error must keep it
  // whole, while the text for the user stops after 200 characters.
  const QByteArray body = R"({"error":{"message":")" + QByteArray(300, 'x') + R"("}})";
  server.script("POST", "/chat/completions", {ScriptedReply::json(401, body)});
  const auto result = chat(client());
  ASSERT_FALSE(result.has_value());
  ASSERT_NE(result.error().clientError(), nullptr);
  EXPECT_EQ(*result.error().clientError(),
            (ClientError{ClientError::Kind::http, 401, QString::fromUtf8(body)}));
  const QString shown = result.error().localizedDescription();
  EXPECT_EQ(shown, QStringLiteral("HTTP 401：") + QString::fromUtf8(body.left(200)));
  EXPECT_TRUE(received().isEmpty());
}

TEST_F(ChatCompletionsClientTest, AnAnswerWithoutTextIsEmpty) {
  // Status 200 alone is no success: neither of these lines yields a text piece, so the result must
  // be the empty error.
  server.script("POST", "/chat/completions",
                {ScriptedReply::eventStream({"data: [DONE]\n", ": ping\n"})});
  const auto result = chat(client());
  ASSERT_FALSE(result.has_value());
  EXPECT_TRUE(result.error().is(ClientError::Kind::empty));
}

TEST_F(ChatCompletionsClientTest, NoCompleteReplyInTimeIsATimeOutAfterTheTextSoFar) {
  ScriptedReply reply = ScriptedReply::eventStream({chunk("a")});
  reply.stallAfterPieces = true;
  // This piece is held back until releaseStalls(), well after the 0.3 second time-out, so a late
  // "b" in the list would show that the callback outlived the call.
  reply.piecesAfterStall = {chunk("b")};
  server.script("POST", "/chat/completions", {reply});
  const auto result = chat(client(), 0.3);
  ASSERT_FALSE(result.has_value());
  EXPECT_TRUE(result.error().is(ClientError::Kind::timedOut));
  EXPECT_TRUE(server.waitForStall(std::chrono::milliseconds(0))) << "promptly";
  EXPECT_EQ(received(), QStringList{"a"});
  server.releaseStalls();
  EXPECT_TRUE(server.waitForClosedStream()) << "the transfer was cancelled";
  EXPECT_EQ(received(), QStringList{"a"});
}

TEST_F(ChatCompletionsClientTest, NoConnectionIsPassedOn) {
  const ChatCompletionsClient unreachable(
      platform::CurlHttpTransport::shared(),
      QUrl(QStringLiteral("http://127.0.0.1:1/chat/completions")),
      [] { return Keys(QStringLiteral("sk")); });
  const auto result = chat(unreachable);
  ASSERT_FALSE(result.has_value());
  ASSERT_NE(result.error().transportError(), nullptr);
  EXPECT_EQ(result.error().transportError()->kind,
            platform::TransportError::Kind::cannotConnectToHost);
}

TEST(ChatCompletionsFailureTest, TextsInEveryLanguage) {
  const ChatCompletionsFailure noKey(ClientError{ClientError::Kind::noKey, 0, {}});
  const ChatCompletionsFailure http(
      ClientError{ClientError::Kind::http, 500, QStringLiteral("服务器")});
  const std::vector<std::pair<const char*, QString>> expected = {
      {"en-US", QStringLiteral("No AI key is set.")},
      {"ja-JP", QStringLiteral("AI キーが設定されていません。")},
      {"zh-CN", QStringLiteral("没有设置 AI 密钥。")},
      {"zh-TW", QStringLiteral("沒有設定 AI 金鑰。")},
  };
  for (const auto& [tag, text] : expected) {
    // The override lasts for one pass of the loop, so each language is looked up afresh on the
    // same failure objects.
    const env::ScopedOverride language("LANGUAGE", QString::fromLatin1(tag));
    EXPECT_EQ(noKey.localizedDescription(), text) << tag;
    EXPECT_EQ(http.localizedDescription(), QStringLiteral("HTTP 500：服务器")) << "never converted";
  }
}

}  // namespace
}  // namespace orvane
