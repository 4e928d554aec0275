/*
 * Sends one AI request and reads the reply as server-sent events until the reader has a result.
 * The steps run as gates: encode, open, status, media type, then the read loop, and a failure at
 * one returns at once as a CloudFailure. Bytes go from the transfer to the reader, which is also
 * given the caller's onUpdate.
 */
#include "cloud/ai_stream.h"

#include "cloud/ai_request.h"
#include "cloud/server_sent_event_reader.h"
#include "platform/net/http_transport.h"

namespace orvane {

namespace {

// The reply to a failed status is read only this far.
constexpr qsizetype kFailureBodyLimit = 4096;

// The media type without parameters: "text/event-stream; charset=utf-8" → "text/event-stream".
QByteArray mimeTypeOf(const platform::HttpHeaders& headers) {
  const std::optional<QByteArray> type = platform::findHeader(headers, "Content-Type");
  // A missing header gives an empty type, which the caller then rejects like a wrong one.
  if (!type) return {};
  const qsizetype semicolon = type->indexOf(';');
  return (semicolon < 0 ? *type : type->left(semicolon)).trimmed();
}

}  // namespace

std::expected<QString, CloudFailure> AIStream::stream(const AIRequest& request,
                                                      const std::optional<QString>& token,
                                                      Duration timeout, const TextUpdate& onUpdate,
                                                      const CancellationToken& cancellation) const {
  platform::HttpRequest http =
      connection_.endpoint().makeRequest(QStringLiteral("v1/ai/stream"), "POST", token, timeout);
  http.setHeader("Accept", "text/event-stream");
  http.bodyLimit = kReplyLimit;
  // Encoded before the connection is opened, so a request that cannot be written never reaches the
  // network.
  auto body = request.encode();
  if (!body) return std::unexpected(CloudFailure(body.error()));
  http.body = *body;

  auto opened = connection_.transport()->open(http, cancellation);
  if (!opened) return std::unexpected(CloudFailure(opened.error()));
  platform::HttpStream& transfer = **opened;
  // No HTTP status is below 100. This comes before the next check, which would otherwise report
  // such a number as a status from the service.
  if (transfer.status() < 100) {
    return std::unexpected(CloudFailure(CloudError::invalidResponse()));
  }

  if (transfer.status() != 200) {
    QByteArray head;
    while (head.size() < kFailureBodyLimit) {
      auto piece = transfer.read();
      // A read error or the end of the body just ends the collecting: the status already decides
      // that the call failed.
      if (!piece || !*piece) break;
      head += **piece;
    }
    // The last piece may overshoot: 4000 bytes plus a piece of 1000 make 5000, cut here to 4096.
    head.truncate(kFailureBodyLimit);
    return std::unexpected(CloudFailure(CloudEndpoint::cloudError(transfer.status(), head)));
  }
  if (mimeTypeOf(transfer.headers()) != "text/event-stream") {
    return std::unexpected(CloudFailure(CloudError::invalidResponse()));
  }

  ServerSentEventReader reader(onUpdate);
  for (;;) {
    auto piece = transfer.read();
    if (!piece) return std::unexpected(CloudFailure(piece.error()));
    // A body that ends before the reader gave a result counts as a failure, even if text had
    // arrived.
    if (!*piece) return std::unexpected(reader.endOfBody());
    auto outcome = reader.feed(**piece);
    if (!outcome) return std::unexpected(outcome.error());
    // An empty outcome means that more bytes are needed; a value is the final text and ends the
    // call without reading on.
    if (*outcome) return **outcome;
  }
}

}  // namespace orvane
