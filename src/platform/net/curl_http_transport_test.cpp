#include "platform/net/curl_http_transport.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <thread>

#include "support/fake_cloud_server.h"

namespace orvane::platform {
namespace {

using namespace std::chrono_literals;
using test::FakeCloudServer;
using test::ScriptedReply;

class CurlHttpTransportTest : public ::testing::Test {
 protected:
  HttpRequest request(const QByteArray& method, const QString& path,
                      Duration idle = std::chrono::seconds(10)) const {
    HttpRequest made;
    made.method = method;
    made.url = QUrl(server.baseUrl() + path);
    made.idleTimeout = idle;
    return made;
  }

  std::expected<HttpResponse, TransportError> send(const HttpRequest& made) {
    return transport->send(made, CancellationToken());
  }

  FakeCloudServer server;
  std::shared_ptr<CurlHttpTransport> transport = CurlHttpTransport::shared();
};

TEST_F(CurlHttpTransportTest, SendsMethodFieldsAndBodyAndReturnsTheWholeReply) {
  ScriptedReply reply = ScriptedReply::json(201, R"({"ok":true})");
  reply.headers.append(std::pair<QByteArray, QByteArray>("X-Reply", "yes"));
  server.script("POST", "/v1/echo", {reply});

  HttpRequest made = request("POST", "/v1/echo");
  made.setHeader("Content-Type", "application/json");
  made.setHeader("X-Custom", "value");
  made.body = QByteArray(4000, 'a');  // large enough that libcurl would ask for 100-continue
  auto response = send(made);

  ASSERT_TRUE(response.has_value())
      << TransportError::kindName(response.error().kind).toStdString();
  EXPECT_EQ(response->status, 201);
  EXPECT_EQ(response->body, R"({"ok":true})");
  EXPECT_EQ(response->header("x-reply"), QByteArray("yes"));
  const auto recorded = server.requests("/v1/echo");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].method, "POST");
  EXPECT_EQ(recorded[0].body, made.body);
  EXPECT_EQ(recorded[0].header("X-Custom"), QByteArray("value"));
  EXPECT_EQ(recorded[0].header("Content-Type"), QByteArray("application/json"));
  EXPECT_FALSE(recorded[0].header("Expect").has_value());
  EXPECT_FALSE(recorded[0].header("Cookie").has_value());
}

TEST_F(CurlHttpTransportTest, GetSendsNoBody) {
  server.script("GET", "/v1/status", {ScriptedReply::json(200, "{}")});
  auto response = send(request("GET", "/v1/status?x=1"));
  ASSERT_TRUE(response.has_value());
  const auto recorded = server.requests("/v1/status");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].method, "GET");
  EXPECT_EQ(recorded[0].target, "/v1/status?x=1");
  EXPECT_TRUE(recorded[0].body.isEmpty());
}

TEST_F(CurlHttpTransportTest, EmptyPostBodyIsSentAsEmptyBody) {
  server.script("POST", "/v1/empty", {ScriptedReply::json(204, "")});
  auto response = send(request("POST", "/v1/empty"));
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->status, 204);
  EXPECT_TRUE(response->body.isEmpty());
  ASSERT_EQ(server.requests("/v1/empty").size(), 1u);
  EXPECT_EQ(server.requests("/v1/empty")[0].header("Content-Length"), QByteArray("0"));
}

TEST_F(CurlHttpTransportTest, RedirectionIsTheReplyAndIsNotFollowed) {
  server.script("GET", "/v1/moved", {ScriptedReply::redirect(302, "/v1/target")});
  server.script("GET", "/v1/target", {ScriptedReply::json(200, "{}")});
  auto response = send(request("GET", "/v1/moved"));
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->status, 302);
  EXPECT_EQ(response->header("Location"), QByteArray("/v1/target"));
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(CurlHttpTransportTest, CookiesAreNotKept) {
  ScriptedReply setsCookie = ScriptedReply::json(200, "{}");
  setsCookie.headers.append(std::pair<QByteArray, QByteArray>("Set-Cookie", "session=abc; Path=/"));
  server.script("GET", "/v1/cookie", {setsCookie});
  ASSERT_TRUE(send(request("GET", "/v1/cookie")).has_value());
  ASSERT_TRUE(send(request("GET", "/v1/cookie")).has_value());
  const auto recorded = server.requests("/v1/cookie");
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_FALSE(recorded[1].header("Cookie").has_value());
}

TEST_F(CurlHttpTransportTest, SilenceBeforeTheReplyTimesOutAfterTheIdleTime) {
  ScriptedReply stalled = ScriptedReply::json(200, "{}");
  stalled.stallBeforeReply = true;
  server.script("GET", "/v1/stall", {stalled});
  auto response = send(request("GET", "/v1/stall", 300ms));
  ASSERT_FALSE(response.has_value());
  EXPECT_EQ(response.error().kind, TransportError::Kind::timedOut);
}

TEST_F(CurlHttpTransportTest, ABodyThatStallsTimesOutWhileReading) {
  ScriptedReply reply;
  reply.pieces = {"first piece"};
  reply.stallAfterPieces = true;
  server.script("GET", "/v1/partial", {reply});

  auto stream = transport->open(request("GET", "/v1/partial", 250ms), CancellationToken());
  ASSERT_TRUE(stream.has_value());
  EXPECT_EQ((*stream)->status(), 200);
  QByteArray received;
  std::optional<TransportError> failure;
  for (;;) {
    auto piece = (*stream)->read();
    if (!piece) {
      failure = piece.error();
      break;
    }
    if (!*piece) break;
    received += **piece;
  }
  EXPECT_EQ(received, "first piece");
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->kind, TransportError::Kind::timedOut);
  // The error stays.
  auto again = (*stream)->read();
  ASSERT_FALSE(again.has_value());
  EXPECT_EQ(again.error().kind, TransportError::Kind::timedOut);
}

TEST_F(CurlHttpTransportTest, ASlowButSteadyBodyLongerThanTheIdleTimeArrivesWhole) {
  ScriptedReply slow;
  slow.pieces = {"a", "b", "c", "d", "e", "f", "g", "h"};
  slow.pieceInterval = 100ms;  // 800 ms in all, never 600 ms without a piece
  server.script("GET", "/v1/slow", {slow});
  auto response = send(request("GET", "/v1/slow", 600ms));
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->body, "abcdefgh");
}

TEST_F(CurlHttpTransportTest, StreamedPiecesCanBeReadAsTheyArrive) {
  ScriptedReply stream;
  stream.contentType = "text/event-stream";
  stream.pieces = {"data: one\n\n"};
  stream.stallAfterPieces = true;
  server.script("GET", "/v1/stream", {stream});
  auto opened = transport->open(request("GET", "/v1/stream"), CancellationToken());
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(findHeader((*opened)->headers(), "content-type"), QByteArray("text/event-stream"));
  auto piece = (*opened)->read();
  ASSERT_TRUE(piece.has_value());
  ASSERT_TRUE(piece->has_value());
  EXPECT_EQ(**piece, "data: one\n\n");
  server.releaseStalls();
  QByteArray rest;
  for (;;) {
    auto next = (*opened)->read();
    ASSERT_TRUE(next.has_value());
    if (!*next) break;
    rest += **next;
  }
  EXPECT_TRUE(rest.isEmpty());
}

TEST_F(CurlHttpTransportTest, AnAbandonedStreamClosesTheConnection) {
  ScriptedReply endless;
  endless.pieces = {"tick\n"};
  endless.pieceInterval = 10ms;
  endless.repeatUntilClosed = true;
  server.script("GET", "/v1/endless", {endless});
  {
    auto opened = transport->open(request("GET", "/v1/endless"), CancellationToken());
    ASSERT_TRUE(opened.has_value());
    auto piece = (*opened)->read();
    ASSERT_TRUE(piece.has_value() && piece->has_value());
  }
  EXPECT_TRUE(server.waitForClosedStream());
}

TEST_F(CurlHttpTransportTest, CancellingAbortsAWaitingTransfer) {
  ScriptedReply stalled = ScriptedReply::json(200, "{}");
  stalled.stallBeforeReply = true;
  server.script("GET", "/v1/wait", {stalled});
  CancellationToken cancellation;
  std::optional<std::expected<HttpResponse, TransportError>> outcome;
  std::thread caller([&] { outcome = transport->send(request("GET", "/v1/wait"), cancellation); });
  ASSERT_TRUE(server.waitForStall());
  cancellation.cancel();
  caller.join();
  ASSERT_TRUE(outcome.has_value());
  ASSERT_FALSE(outcome->has_value());
  EXPECT_EQ(outcome->error().kind, TransportError::Kind::cancelled);
}

TEST_F(CurlHttpTransportTest, CancellingAbortsAStreamBeingRead) {
  ScriptedReply reply;
  reply.pieces = {"first"};
  reply.stallAfterPieces = true;
  server.script("GET", "/v1/cancel-body", {reply});
  CancellationToken cancellation;
  auto opened = transport->open(request("GET", "/v1/cancel-body"), cancellation);
  ASSERT_TRUE(opened.has_value());
  ASSERT_TRUE((*opened)->read().has_value());
  cancellation.cancel();
  auto next = (*opened)->read();
  ASSERT_FALSE(next.has_value());
  EXPECT_EQ(next.error().kind, TransportError::Kind::cancelled);
}

TEST_F(CurlHttpTransportTest, AnAlreadyCancelledTokenSendsNothing) {
  server.script("GET", "/v1/never", {ScriptedReply::json(200, "{}")});
  CancellationToken cancellation;
  cancellation.cancel();
  auto response = transport->send(request("GET", "/v1/never"), cancellation);
  ASSERT_FALSE(response.has_value());
  EXPECT_EQ(response.error().kind, TransportError::Kind::cancelled);
}

TEST_F(CurlHttpTransportTest, ARefusedConnectionCannotConnectToHost) {
  int closedPort = 0;
  {
    FakeCloudServer gone;
    closedPort = gone.port();
  }
  HttpRequest made;
  made.url = QUrl(QStringLiteral("http://127.0.0.1:%1/v1/x").arg(closedPort));
  made.idleTimeout = 5s;
  auto response = send(made);
  ASSERT_FALSE(response.has_value());
  EXPECT_EQ(response.error().kind, TransportError::Kind::cannotConnectToHost);
}

TEST_F(CurlHttpTransportTest, AnUnknownHostIsADnsLookupFailure) {
  HttpRequest made;
  made.url = QUrl(QStringLiteral("http://host.invalid/v1/x"));  // a reserved name: never resolves
  made.idleTimeout = 10s;
  auto response = send(made);
  ASSERT_FALSE(response.has_value());
  EXPECT_EQ(response.error().kind, TransportError::Kind::dnsLookupFailed);
}

TEST_F(CurlHttpTransportTest, TalkingTlsToAPlainServerIsASecureConnectionFailure) {
  HttpRequest made;
  made.url = QUrl(QStringLiteral("https://127.0.0.1:%1/v1/x").arg(server.port()));
  made.idleTimeout = 5s;
  auto response = send(made);
  ASSERT_FALSE(response.has_value());
  EXPECT_EQ(response.error().kind, TransportError::Kind::secureConnectionFailed);
}

TEST_F(CurlHttpTransportTest, FieldsWithLineBreaksAreRefusedAndNothingIsSent) {
  for (const QByteArray& value : {QByteArray("a\r\nX-Injected: 1"), QByteArray("a\nb")}) {
    HttpRequest made = request("GET", "/v1/x");
    made.setHeader("Authorization", "Bearer " + value);
    auto response = send(made);
    ASSERT_FALSE(response.has_value());
    EXPECT_EQ(response.error().kind, TransportError::Kind::badRequest);
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CurlHttpTransportTest, OnlyHttpAndHttpsAreSpoken) {
  HttpRequest made;
  made.url = QUrl(QStringLiteral("file:///etc/hostname"));
  made.idleTimeout = 5s;
  auto response = send(made);
  ASSERT_FALSE(response.has_value());
  EXPECT_EQ(response.error().kind, TransportError::Kind::badRequest);
}

}  // namespace
}  // namespace orvane::platform
