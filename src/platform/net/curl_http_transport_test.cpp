/*
 * Drives the process-wide transport against a FakeCloudServer and checks what goes over the wire,
 * how replies come back and which error kind each failure gets. A typical test scripts replies for
 * a method and path, sends a request or opens a stream, and then looks at the result or at the
 * requests the server recorded. The helpers at the top pack long runs of zero bytes into small
 * replies for the body limit tests. Each fixture test has a server of its own, but all share one
 * transport and its pooled handles.
 */
#include "platform/net/curl_http_transport.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <QJsonObject>
#include <thread>

#include "support/fake_cloud_server.h"
#include "support/without_library.h"

namespace orvane::platform {
namespace {

using namespace std::chrono_literals;
using test::FakeCloudServer;
using test::ScriptedReply;

// --- Hostile replies: small on the wire, without end, or huge once unpacked ---

constexpr qsizetype kMiB = 1024 * 1024;

// gzip of `pieces` × `piece`; each piece after the first is flushed in full, so that its bytes
// are the same every time and a reply may repeat them for ever.
QList<QByteArray> gzipPieces(const QByteArray& piece, int pieces, bool finish = false) {
  z_stream stream{};
  // 15 is the largest window, and adding 16 makes zlib write a gzip header and trailer in place of
  // its own format.
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
  QList<QByteArray> out;
  for (int i = 0; i < pieces; ++i) {
    QByteArray packed(int(deflateBound(&stream, uLong(piece.size()))) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.constData()));
    stream.avail_in = uInt(piece.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    const bool last = finish && i == pieces - 1;
    // A full flush ends on a byte boundary and forgets the earlier data, so no later piece refers
    // back to one before it. Only the finishing call is expected to return Z_STREAM_END.
    EXPECT_EQ(deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH), last ? Z_STREAM_END : Z_OK);
    packed.truncate(packed.size() - qsizetype(stream.avail_out));
    out.append(packed);
  }
  deflateEnd(&stream);
  return out;
}

// A whole gzip body of `size` zero bytes.
QByteArray gzipBomb(qsizetype size) {
  const QByteArray zeros(kMiB, '\0');
  // Counts in whole MiB: 64 MiB gives 64 pieces, the last one finished. A size between two
  // multiples is rounded down.
  return gzipPieces(zeros, int(size / kMiB), true).join();
}

// `size` must be a multiple of 1 MiB: otherwise `done` never equals it and the stream stays
// unfinished. For 2 MiB the loop runs three times, at 0 and 1 MiB to feed zeros and at 2 MiB to
// finish without input.
QByteArray brotliBomb(qsizetype size) {
  BrotliEncoderState* encoder = BrotliEncoderCreateInstance(nullptr, nullptr, nullptr);
  BrotliEncoderSetParameter(encoder, BROTLI_PARAM_QUALITY, 5);
  const QByteArray zeros(kMiB, '\0');
  QByteArray out;
  std::array<uint8_t, 65536> buffer{};
  for (qsizetype done = 0; done <= size; done += kMiB) {
    const bool last = done == size;
    size_t inLeft = last ? 0 : size_t(zeros.size());
    const auto* in = reinterpret_cast<const uint8_t*>(zeros.constData());
    // One call may fill the 64 KiB buffer before it is through, so the loop goes on until the
    // input is used up, the output is drained and, in the last round, the stream is finished.
    do {
      size_t outLeft = buffer.size();
      uint8_t* next = buffer.data();
      BrotliEncoderCompressStream(encoder,
                                  last ? BROTLI_OPERATION_FINISH : BROTLI_OPERATION_PROCESS,
                                  &inLeft, &in, &outLeft, &next, nullptr);
      out.append(reinterpret_cast<const char*>(buffer.data()), qsizetype(buffer.size() - outLeft));
    } while (inLeft > 0 || BrotliEncoderHasMoreOutput(encoder) ||
             (last && !BrotliEncoderIsFinished(encoder)));
  }
  BrotliEncoderDestroyInstance(encoder);
  return out;
}

// A zstd frame of run-length blocks: 4 bytes on the wire for every 128 KiB unpacked.
QByteArray zstdBomb(qsizetype size) {
  constexpr quint32 kBlock = 128 * 1024;
  // Magic number; no content size, no checksum; a window of 128 KiB.
  QByteArray frame("\x28\xB5\x2F\xFD\x00\x38", 6);
  for (qsizetype done = 0; done < size; done += kBlock) {
    const bool last = done + kBlock >= size;
    // Bit 0 marks the last block, bits 1 and 2 hold the type, and the size starts at bit 3: 131072
    // << 3 is 0x100000, so the header is 0x100002, or 0x100003 at the end. It is written low byte
    // first, and the fourth byte is the one to repeat. For 64 MiB that makes 512 blocks, 2048
    // bytes after the frame header.
    const quint32 header = (kBlock << 3) | (1u << 1) | (last ? 1u : 0u);  // an RLE block
    frame.append(char(header & 0xFF)).append(char((header >> 8) & 0xFF));
    frame.append(char((header >> 16) & 0xFF)).append('\0');
  }
  return frame;
}

ScriptedReply packed(const QByteArray& encoding, const QByteArray& body) {
  ScriptedReply reply = ScriptedReply::json(200, body);
  reply.contentType = "application/octet-stream";
  reply.headers.append({"Content-Encoding", encoding});
  return reply;
}

class CurlHttpTransportTest : public ::testing::Test {
 protected:
  // The idle time of ten seconds makes a request that hangs fail its test and not block the run.
  // bodyLimit keeps its default unless a test sets it.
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

struct OversizedCase {
  const char* name;
  ScriptedReply reply;
  bool endless = false;
};

// The gzip, brotli and zstd bombs pass the limit only once unpacked, so they exercise the count in
// onBody and not the check of the announced length.
std::vector<OversizedCase> oversizedReplies() {
  ScriptedReply announced = ScriptedReply::json(200, QByteArray(4 * kMiB, 'x'));
  announced.contentType = "application/octet-stream";
  ScriptedReply unannounced;
  unannounced.contentType = "application/octet-stream";
  // 64 pieces of 64 KiB make 4 MiB; against the test's limit of 256 KiB, four of them fit exactly
  // and the fifth goes over.
  for (int i = 0; i < 64; ++i) unannounced.pieces.append(QByteArray(64 * 1024, 'y'));
  ScriptedReply endless;
  endless.contentType = "application/octet-stream";
  endless.pieces = {QByteArray(64 * 1024, 'z')};
  endless.repeatUntilClosed = true;
  ScriptedReply endlessPacked = packed("gzip", {});
  // The first piece carries the gzip header and the second is one that can be repeated; neither
  // finishes the stream.
  endlessPacked.pieces = gzipPieces(QByteArray(kMiB, '\0'), 2);
  endlessPacked.repeatUntilClosed = true;
  ScriptedReply manyFields = ScriptedReply::json(200, "{}");
  // The values alone come to 300000 bytes, more than the 262144 allowed for header fields, while
  // the body of two bytes is far below its limit.
  for (int i = 0; i < 3000; ++i) {
    manyFields.headers.append({"X-Filler-" + QByteArray::number(i), QByteArray(100, 'f')});
  }
  return {
      {"a body longer than the limit, announced", announced},
      {"a body longer than the limit, in chunks", unannounced},
      {"a gzip bomb", packed("gzip", gzipBomb(64 * kMiB))},
      {"a brotli bomb", packed("br", brotliBomb(64 * kMiB))},
      {"a zstd bomb", packed("zstd", zstdBomb(64 * kMiB))},
      {"an endless chunked body", endless, true},
      {"an endless gzip body", endlessPacked, true},
      {"header fields without end", manyFields},
  };
}

// Takes each reply twice: through `send`, which must fail as a whole, and through `open` with a
// read loop, which shows how much gets out before the error.
TEST_F(CurlHttpTransportTest, EveryKindOfOversizedReplyFailsAtTheLimit) {
  constexpr qsizetype kLimit = 256 * 1024;
  for (const OversizedCase& c : oversizedReplies()) {
    SCOPED_TRACE(c.name);
    server.script("GET", "/v1/big", {c.reply});
    HttpRequest made = request("GET", "/v1/big");
    made.bodyLimit = kLimit;

    auto whole = send(made);
    ASSERT_FALSE(whole.has_value());
    EXPECT_EQ(whole.error().kind, TransportError::Kind::replyTooLarge)
        << TransportError::kindName(whole.error().kind).toStdString() << ": "
        << whole.error().detail.toStdString();

    // Read piece by piece, no more than the limit ever arrives.
    auto opened = transport->open(made, CancellationToken());
    // Where the limit is hit before the header section has ended, as with the many filler fields,
    // `open` itself fails and there is no stream to read.
    if (!opened) {
      EXPECT_EQ(opened.error().kind, TransportError::Kind::replyTooLarge);
      continue;
    }
    qsizetype received = 0;
    std::optional<TransportError> failure;
    for (;;) {
      auto piece = (*opened)->read();
      if (!piece) {
        failure = piece.error();
        break;
      }
      if (!*piece) break;
      received += (*piece)->size();
    }
    EXPECT_LE(received, kLimit);
    ASSERT_TRUE(failure.has_value()) << "the whole reply was taken";
    EXPECT_EQ(failure->kind, TransportError::Kind::replyTooLarge);
    opened->reset();
    if (c.endless) {
      EXPECT_TRUE(server.waitForClosedStream());
    }
  }
}

// The limit itself is allowed: onBody refuses only what goes beyond it, so 2 MiB pass with a limit
// of 2 MiB. All three bodies unpack to the same zeros and share one expected value.
TEST_F(CurlHttpTransportTest, RepliesUpToTheLimitArriveWholeAfterUnpacking) {
  constexpr qsizetype kLimit = 2 * kMiB;
  struct Case {
    const char* name;
    ScriptedReply reply;
  };
  ScriptedReply plain = ScriptedReply::json(200, QByteArray(kLimit, '\0'));
  plain.contentType = "application/octet-stream";
  const Case cases[] = {{"plain", plain},
                        {"gzip", packed("gzip", gzipBomb(kLimit))},
                        {"zstd", packed("zstd", zstdBomb(kLimit))}};
  for (const Case& c : cases) {
    server.script("GET", "/v1/full", {c.reply});
    HttpRequest made = request("GET", "/v1/full");
    made.bodyLimit = kLimit;
    auto response = send(made);
    ASSERT_TRUE(response.has_value()) << c.name << ": " << response.error().detail.toStdString();
    EXPECT_EQ(response->body, QByteArray(kLimit, '\0')) << c.name;
  }
}

TEST_F(CurlHttpTransportTest, ARequestWithoutItsOwnLimitTakesOneMebibyte) {
  EXPECT_EQ(HttpRequest().bodyLimit, kMiB);
  server.script("GET", "/v1/default", {packed("gzip", gzipBomb(2 * kMiB))});
  auto response = send(request("GET", "/v1/default"));
  ASSERT_FALSE(response.has_value());
  EXPECT_EQ(response.error().kind, TransportError::Kind::replyTooLarge);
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

// Content-Length must be there even though it is 0: it tells the server that no body follows. It
// comes from the size option, which configure sets for an empty body too.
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

// 300 ms is shorter than the transport's longest poll of 500 ms, so the wait has to be cut to the
// idle time left. No header field arrives, so the failure comes from `start`.
TEST_F(CurlHttpTransportTest, SilenceBeforeTheReplyTimesOutAfterTheIdleTime) {
  ScriptedReply stalled = ScriptedReply::json(200, "{}");
  stalled.stallBeforeReply = true;
  server.script("GET", "/v1/stall", {stalled});
  auto response = send(request("GET", "/v1/stall", 300ms));
  ASSERT_FALSE(response.has_value());
  EXPECT_EQ(response.error().kind, TransportError::Kind::timedOut);
}

// Here the header fields do arrive, so `open` succeeds and the time-out comes from `read`, after
// the piece that was already received.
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

// Each piece restarts the idle time, so its 600 ms limit the gaps and not the 800 ms total.
TEST_F(CurlHttpTransportTest, ASlowButSteadyBodyLongerThanTheIdleTimeArrivesWhole) {
  ScriptedReply slow;
  slow.pieces = {"a", "b", "c", "d", "e", "f", "g", "h"};
  slow.pieceInterval = 100ms;  // 800 ms in all, never 600 ms without a piece
  server.script("GET", "/v1/slow", {slow});
  auto response = send(request("GET", "/v1/slow", 600ms));
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->body, "abcdefgh");
}

// The server holds the reply open after its one piece, so the first read passes only if it does
// not wait for the end.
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

// Leaving the inner scope destroys the stream in the middle of the reply. A connection with an
// unfinished reply cannot be reused, so libcurl closes it when the easy handle is removed.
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

// The request must be waiting on the silent server before the token is cancelled, hence the second
// thread and waitForStall. `outcome` is read only after join, so the two threads do not use it at
// the same time.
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

// The token is cancelled between two reads on the same thread; pump checks it before it runs
// libcurl again, so the next read fails at once and does not sit out the idle time of ten seconds.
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

// pump looks at the token before its first curl_multi_perform, so the request never leaves.
TEST_F(CurlHttpTransportTest, AnAlreadyCancelledTokenSendsNothing) {
  server.script("GET", "/v1/never", {ScriptedReply::json(200, "{}")});
  CancellationToken cancellation;
  cancellation.cancel();
  auto response = transport->send(request("GET", "/v1/never"), cancellation);
  ASSERT_FALSE(response.has_value());
  EXPECT_EQ(response.error().kind, TransportError::Kind::cancelled);
}

// The port belonged to a server that has just been destroyed, so it is a real number on which
// nobody is likely to listen.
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

// A full line break and a lone line feed are both tried, since either can end a field. The refusal
// comes from configure, before a multi handle is taken, so the server has recorded nothing.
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

// The address passes configure's own checks; it is the protocol list given to libcurl that refuses
// it, as CURLE_UNSUPPORTED_PROTOCOL.
TEST_F(CurlHttpTransportTest, OnlyHttpAndHttpsAreSpoken) {
  HttpRequest made;
  made.url = QUrl(QStringLiteral("file:///etc/hostname"));
  made.idleTimeout = 5s;
  auto response = send(made);
  ASSERT_FALSE(response.has_value());
  EXPECT_EQ(response.error().kind, TransportError::Kind::badRequest);
}

// Works in two passes: without a prepared folder it has itself run again with libcurl missing and
// checks only that this run succeeded; with the folder there, the requests below are made. It uses
// no fixture, as no server is needed.
TEST(CurlHttpTransportWithoutLibcurl, EveryRequestFailsWithTheLoadersWords) {
  const std::optional<QString> folder = test::withoutLibraryFolder();
  if (!folder) {
    const auto run = test::runCurrentTestWithout(QStringLiteral("libcurl.so.4"));
    EXPECT_TRUE(run.has_value()) << run.error().toStdString();
    return;
  }
  // Nothing needs to listen at this address, because `open` fails on loading before it looks at
  // the request.
  HttpRequest made;
  made.url = QUrl(QStringLiteral("http://127.0.0.1:9/v1/x"));
  made.idleTimeout = 5s;
  // The failed opening is kept: the second request gets the same answer.
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto response = CurlHttpTransport::shared()->send(made, CancellationToken());
    ASSERT_FALSE(response.has_value());
    EXPECT_EQ(response.error().kind, TransportError::Kind::other);
    EXPECT_TRUE(response.error().detail.contains(*folder + QStringLiteral("/libcurl.so.4")))
        << response.error().detail.toStdString();
  }
}

}  // namespace
}  // namespace orvane::platform
