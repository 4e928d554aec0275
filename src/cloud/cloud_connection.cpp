/*
 * Turns a path, an optional string map and an optional token into one HTTP exchange and sorts the
 * outcome into a reply or a failure. The endpoint builds the request on the calling side, the
 * transport's send then runs on the HTTP pool, and the coroutine resumes with its result. A
 * transport failure, a status below 100 and a status outside 200 to 299 each end as a different
 * CloudFailure.
 */
#include "cloud/cloud_connection.h"

#include <QJsonObject>

#include "foundation/background.h"
#include "foundation/json.h"
#include "foundation/log.h"
#include "platform/net/http_transport.h"

namespace orvane {

namespace {

using StringMap = CloudConnection::StringMap;

const QString kLogCategory = QStringLiteral("cloud");

QByteArray encodeBody(const StringMap& body) {
  QJsonObject object;
  for (auto it = body.cbegin(); it != body.cend(); ++it) {
    object.insert(it.key(), it.value());
  }
  return json::writeCompact(object).value_or(QByteArrayLiteral("{}"));
}

// A free coroutine with by-value parameters: its frame owns copies of the connection, path and
// maps, so the caller's objects may go away while the call is suspended. The pool itself is only
// pointed to.
QCoro::Task<std::expected<platform::HttpResponse, CloudFailure>> performCall(
    CloudConnection connection, QString path, std::optional<StringMap> body,
    std::optional<QString> token, StringMap headers) {
  const QByteArray method = body ? QByteArrayLiteral("POST") : QByteArrayLiteral("GET");
  platform::HttpRequest request =
      connection.endpoint().makeRequest(path, method, token, CloudConnection::kJsonCallTimeout);
  request.bodyLimit = CloudConnection::kJsonReplyLimit;
  for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
    request.setHeader(it.key().toUtf8(), it.value().toUtf8());
  }
  if (body) request.body = encodeBody(*body);
  auto transport = connection.transport();
  // The lambda holds its own transport pointer and request copy, because it runs on the pool and
  // not in this coroutine's frame.
  auto send = [transport, request] { return transport->send(request, CancellationToken()); };
  auto reply = co_await runInBackground(connection.httpPool(), send);
  if (!reply) {
    log::info(kLogCategory, QStringLiteral("%1 %2: %3")
                                .arg(QString::fromLatin1(method), path,
                                     platform::TransportError::kindName(reply.error().kind)));
    co_return std::unexpected(CloudFailure(reply.error()));
  }
  if (reply->status < 100) {
    co_return std::unexpected(CloudFailure(CloudError::invalidResponse()));
  }
  if (reply->status >= 200 && reply->status <= 299) co_return std::move(*reply);
  // Redirections land here as well: a 302 becomes an http error with status 302.
  co_return std::unexpected(CloudFailure(CloudEndpoint::cloudError(reply->status, reply->body)));
}

}  // namespace

CloudConnection::CloudConnection(CloudEndpoint endpoint,
                                 std::shared_ptr<platform::HttpTransport> transport,
                                 BackgroundPool& httpPool)
    : endpoint_(std::move(endpoint)), transport_(std::move(transport)), httpPool_(&httpPool) {}

QCoro::Task<std::expected<platform::HttpResponse, CloudFailure>> CloudConnection::perform(
    QString path, std::optional<StringMap> body, std::optional<QString> token,
    StringMap headers) const {
  return performCall(*this, std::move(path), std::move(body), std::move(token), std::move(headers));
}

}  // namespace orvane
