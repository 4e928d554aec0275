/*
 * Runs an HTTP server on its own thread and answers from a table of responders keyed by method and
 * path. A request is recorded first, then its responder computes a ScriptedReply, which goes out
 * whole or as chunked pieces, with stalls where the reply asks for them. The test and the server's
 * threads share State under one mutex, and one condition variable wakes the waitFor calls when a
 * request arrives, a stall begins or a stream is found closed.
 */
#include "fake_cloud_server.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace orvane::test {

namespace {

// A stalled reply never waits longer than this, so a forgotten release cannot hang a test run.
constexpr auto kLongestStall = std::chrono::seconds(30);

std::string toStd(const QByteArray& bytes) { return bytes.toStdString(); }

}  // namespace

std::optional<QByteArray> RecordedRequest::header(const QByteArray& name) const {
  for (const auto& [key, value] : headers) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  }
  return std::nullopt;
}

// Malformed JSON and a top-level array both come out as an empty object, so a test cannot tell
// them from "{}" here.
QJsonObject RecordedRequest::jsonBody() const { return QJsonDocument::fromJson(body).object(); }

ScriptedReply ScriptedReply::json(int status, const QByteArray& body) {
  ScriptedReply reply;
  reply.status = status;
  reply.body = body;
  return reply;
}

// The pieces are what makes handle() stream; an empty list goes out as an ordinary reply with an
// empty body.
ScriptedReply ScriptedReply::eventStream(QList<QByteArray> pieces) {
  ScriptedReply reply;
  reply.status = 200;
  reply.contentType = "text/event-stream";
  reply.pieces = std::move(pieces);
  return reply;
}

ScriptedReply ScriptedReply::redirect(int status, const QByteArray& location) {
  ScriptedReply reply;
  reply.status = status;
  reply.contentType = "text/plain; charset=utf-8";
  reply.headers.append({"Location", location});
  return reply;
}

struct FakeCloudServer::State {
  httplib::Server server;
  std::thread thread;
  int port = 0;

  // Guards the fields below. It is not held while a responder runs or a reply is written, so a
  // slow reply does not block the test's calls.
  mutable std::mutex mutex;
  std::condition_variable changed;
  std::map<std::pair<QByteArray, QByteArray>, Responder> routes;
  std::vector<RecordedRequest> recorded;
  int stalled = 0;
  // Stays true after a release, so later stalls pass at once until armStalls() clears it.
  bool released = false;
  int closedStreams = 0;

  // Waits in a stall until released; true when released (false when it gave up).
  bool stall() {
    std::unique_lock lock(mutex);
    ++stalled;
    changed.notify_all();
    // Gives up the mutex while waiting, which lets waitForStall() see the raised count. If
    // released is already true the mutex is kept throughout, so that stall is never seen there.
    const bool wasReleased = changed.wait_for(lock, kLongestStall, [this] { return released; });
    --stalled;
    return wasReleased;
  }

  void pause(std::chrono::milliseconds interval) {
    if (interval.count() > 0) std::this_thread::sleep_for(interval);
  }

  void handle(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest record;
    record.method = QByteArray::fromStdString(request.method);
    record.path = QByteArray::fromStdString(request.path);
    record.target = QByteArray::fromStdString(request.target);
    for (const auto& [name, value] : request.headers) {
      record.headers.append({QByteArray::fromStdString(name), QByteArray::fromStdString(value)});
    }
    record.body = QByteArray::fromStdString(request.body);

    // Copied out under the lock and called after it, so a responder may itself use the server, for
    // example requests(), without a deadlock.
    Responder responder;
    {
      std::lock_guard lock(mutex);
      // Recorded before the route is looked up, so requests to unscripted routes count too, and
      // waitForRequests() can return before the reply is sent.
      recorded.push_back(record);
      if (auto it = routes.find({record.method, record.path}); it != routes.end()) {
        responder = it->second;
      }
      changed.notify_all();
    }
    const ScriptedReply reply =
        responder ? responder(record) : ScriptedReply::json(404, R"({"error":"not_found"})");

    // The result is ignored: a stall that gave up after kLongestStall still sends its reply.
    if (reply.stallBeforeReply) stall();
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) {
      response.set_header(toStd(name), toStd(value));
    }
    // Once streamed, the reply's body is ignored. piecesAfterStall or repeatUntilClosed alone does
    // not switch to streaming.
    const bool streamed = !reply.pieces.isEmpty() || reply.stallAfterPieces;
    if (!streamed) {
      response.set_content(toStd(reply.body), toStd(reply.contentType));
      return;
    }
    // The provider runs after handle() has returned, so it holds its own copy of the reply.
    response.set_chunked_content_provider(
        toStd(reply.contentType), [this, reply](size_t, httplib::DataSink& sink) {
          for (const QByteArray& piece : reply.pieces) {
            pause(reply.pieceInterval);
            // A client lost here ends the stream without counting in closedStreams; the two loops
            // below do count it.
            if (!sink.write(piece.constData(), static_cast<size_t>(piece.size()))) return false;
          }
          if (reply.repeatUntilClosed && !reply.pieces.isEmpty()) {
            const QByteArray& last = reply.pieces.last();
            for (;;) {
              // The floor of 5 ms keeps an interval of 0 from spinning: at most about 200 writes a
              // second. Only a failed write leaves this loop, so a repeating reply never reaches
              // the stall or the pieces after it.
              pause(std::max(reply.pieceInterval, std::chrono::milliseconds(5)));
              if (!sink.write(last.constData(), static_cast<size_t>(last.size()))) {
                std::lock_guard lock(mutex);
                ++closedStreams;
                changed.notify_all();
                return false;
              }
            }
          }
          if (reply.stallAfterPieces) stall();
          for (const QByteArray& piece : reply.piecesAfterStall) {
            if (!sink.write(piece.constData(), static_cast<size_t>(piece.size()))) {
              std::lock_guard lock(mutex);
              ++closedStreams;
              changed.notify_all();
              return false;
            }
          }
          sink.done();
          return true;
        });
  }
};

FakeCloudServer::FakeCloudServer() : state_(std::make_shared<State>()) {
  // A plain pointer, because a shared one stored in the handlers would make State own itself and
  // never be freed.
  State* state = state_.get();
  // One request per connection: a kept-alive connection would hold a server thread.
  state->server.set_keep_alive_max_count(1);
  const auto handler = [state](const httplib::Request& request, httplib::Response& response) {
    state->handle(request, response);
  };
  // One pattern takes all paths, as handle() does the routing. Methods not registered here, such
  // as PATCH, never reach it and are not recorded.
  state->server.Get(".*", handler);
  state->server.Post(".*", handler);
  state->server.Put(".*", handler);
  state->server.Delete(".*", handler);
  // Another program may take the port between its choice and the bind: a fresh one then.
  for (int attempt = 0; attempt < 5 && state->port <= 0; ++attempt) {
    state->port = state->server.bind_to_any_port("127.0.0.1");
  }
  if (state->port <= 0) {
    ADD_FAILURE() << "the fake cloud server cannot listen on 127.0.0.1";
    return;
  }
  state->thread = std::thread([state] { state->server.listen_after_bind(); });
  // stop() does nothing to a server that is not running yet, so a server stopped too early
  // would serve for ever. Its thread may wait long for a core on a busy machine.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!state->server.is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  if (!state->server.is_running()) {
    ADD_FAILURE() << "the fake cloud server did not start serving";
    state->port = 0;
  }
}

bool FakeCloudServer::isListening() const { return state_->port > 0; }

FakeCloudServer::~FakeCloudServer() {
  // Must come before the join: a handler still in a stall would keep the server's thread from
  // finishing until the stall gave up.
  releaseStalls();
  state_->server.stop();
  if (state_->thread.joinable()) state_->thread.join();
}

int FakeCloudServer::port() const { return state_->port; }

QString FakeCloudServer::baseUrl() const {
  return QStringLiteral("http://127.0.0.1:%1").arg(state_->port);
}

void FakeCloudServer::script(const QByteArray& method, const QByteArray& path,
                             QList<ScriptedReply> replies) {
  // Each request runs a copy of the responder, so the queue is shared to keep one position across
  // copies, with its own mutex since handle() calls responders unlocked. Replies A, B give A, B, B
  // and so on; an empty list gives 404.
  auto queue = std::make_shared<QList<ScriptedReply>>(std::move(replies));
  auto queueMutex = std::make_shared<std::mutex>();
  respond(method, path, [queue, queueMutex](const RecordedRequest&) {
    std::lock_guard lock(*queueMutex);
    if (queue->isEmpty()) return ScriptedReply::json(404, R"({"error":"not_found"})");
    return queue->size() > 1 ? queue->takeFirst() : queue->first();
  });
}

void FakeCloudServer::respond(const QByteArray& method, const QByteArray& path,
                              Responder responder) {
  std::lock_guard lock(state_->mutex);
  state_->routes[{method, path}] = std::move(responder);
}

std::vector<RecordedRequest> FakeCloudServer::requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->recorded;
}

std::vector<RecordedRequest> FakeCloudServer::requests(const QByteArray& path) const {
  std::vector<RecordedRequest> matching;
  // requests() returns a copy, so moving elements out of it leaves the record intact.
  for (RecordedRequest& request : requests()) {
    if (request.path == path) matching.push_back(std::move(request));
  }
  return matching;
}

void FakeCloudServer::clearRequests() {
  std::lock_guard lock(state_->mutex);
  state_->recorded.clear();
}

bool FakeCloudServer::waitForRequests(size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(state_->mutex);
  // Counts what has been recorded since the last clearRequests(), not new arrivals: with two
  // already recorded, a wait for 2 returns at once.
  return state_->changed.wait_for(lock, timeout, [&] { return state_->recorded.size() >= count; });
}

bool FakeCloudServer::waitForStall(std::chrono::milliseconds timeout) {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, timeout, [&] { return state_->stalled > 0; });
}

void FakeCloudServer::releaseStalls() {
  std::lock_guard lock(state_->mutex);
  state_->released = true;
  state_->changed.notify_all();
}

void FakeCloudServer::armStalls() {
  std::lock_guard lock(state_->mutex);
  state_->released = false;
}

bool FakeCloudServer::waitForClosedStream(std::chrono::milliseconds timeout) {
  std::unique_lock lock(state_->mutex);
  // The count is never reset, so after the first closed stream later calls return true at once.
  return state_->changed.wait_for(lock, timeout, [&] { return state_->closedStreams > 0; });
}

}  // namespace orvane::test
