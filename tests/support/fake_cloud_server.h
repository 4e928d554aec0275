#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orvane::test {

// One request as the fake service received it.
struct RecordedRequest {
  QByteArray method;
  QByteArray path;    // without the query
  QByteArray target;  // as sent: path and query
  QList<std::pair<QByteArray, QByteArray>> headers;
  QByteArray body;

  // The first field named `name` (without regard to case).
  std::optional<QByteArray> header(const QByteArray& name) const;
  // The body parsed as a JSON object (empty when it is none).
  QJsonObject jsonBody() const;
};

// What the fake service answers to one request.
struct ScriptedReply {
  int status = 200;
  QByteArray body;
  // cpp-httplib compresses some bare types ("application/json", "text/plain") for clients that
  // accept it, holding streamed pieces back; with a parameter the reply goes out as it is.
  QByteArray contentType = "application/json; charset=utf-8";
  QList<std::pair<QByteArray, QByteArray>> headers;

  // Stream these pieces instead of `body` (chunked), waiting `pieceInterval` before each.
  QList<QByteArray> pieces;
  std::chrono::milliseconds pieceInterval{0};
  // Wait before answering at all / after the last piece, until releaseStalls() or the end of
  // the server.
  bool stallBeforeReply = false;
  bool stallAfterPieces = false;
  // Sent once a stall after the pieces is released; a client gone by then counts as a closed
  // stream (waitForClosedStream).
  QList<QByteArray> piecesAfterStall;
  // Keep sending the last piece every `pieceInterval` until the client goes away.
  bool repeatUntilClosed = false;

  static ScriptedReply json(int status, const QByteArray& body);
  // A 200 text/event-stream reply of these pieces, each sent on its own.
  static ScriptedReply eventStream(QList<QByteArray> pieces);
  static ScriptedReply redirect(int status, const QByteArray& location);
};

// A loopback fake of the cloud service: plain HTTP on 127.0.0.1 at an ephemeral port, serving
// scripted replies per method and path and recording every request. Thread-safe.
class FakeCloudServer {
 public:
  using Responder = std::function<ScriptedReply(const RecordedRequest&)>;

  FakeCloudServer();
  ~FakeCloudServer();  // releases stalls, stops serving
  FakeCloudServer(const FakeCloudServer&) = delete;
  FakeCloudServer& operator=(const FakeCloudServer&) = delete;

  // Whether it serves: the fixture fails (and the test returns) when not.
  bool isListening() const;
  int port() const;
  // "http://127.0.0.1:<port>"
  QString baseUrl() const;

  // Replies to `method` `path` (path without query, e.g. "/v1/account/me") in this order; the
  // last one repeats. Replaces an earlier script or responder of the same route.
  void script(const QByteArray& method, const QByteArray& path, QList<ScriptedReply> replies);
  // Computes the reply of every request to the route.
  void respond(const QByteArray& method, const QByteArray& path, Responder responder);
  // Unscripted routes answer 404 {"error":"not_found"}.

  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requests(const QByteArray& path) const;
  void clearRequests();

  // Blocks until `count` requests have arrived; false after `timeout`.
  bool waitForRequests(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Blocks until a reply waits in a stall; false after `timeout`.
  bool waitForStall(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  void releaseStalls();
  // Makes the stalls from now on wait again, until the next releaseStalls().
  void armStalls();
  // Blocks until a repeating reply, or one sending its pieces after a stall, found its client
  // gone; false after `timeout`.
  bool waitForClosedStream(std::chrono::milliseconds timeout = std::chrono::seconds(10));

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace orvane::test
