// The AI streaming call of the cloud client.

#include "cloud/ai_request.h"
#include "cloud/cloud_client.h"
#include "cloud/server_sent_event_reader.h"

namespace orvane {

namespace {

// The reply to a failed status is read only this far.
constexpr qsizetype kFailureBodyLimit = 4096;

// The media type without parameters: "text/event-stream; charset=utf-8" → "text/event-stream".
QByteArray mimeTypeOf(const platform::HttpHeaders& headers) {
  const std::optional<QByteArray> type = platform::findHeader(headers, "Content-Type");
  if (!type) return {};
  const qsizetype semicolon = type->indexOf(';');
  return (semicolon < 0 ? *type : type->left(semicolon)).trimmed();
}

}  // namespace

std::expected<QString, CloudFailure> CloudClient::streamAI(
    const AIRequest& request, const std::optional<QString>& token, Duration timeout,
    const TextUpdate& onUpdate, const CancellationToken& cancellation) const {
  platform::HttpRequest http = makeRequest(QStringLiteral("v1/ai/stream"), "POST", token, timeout);
  http.setHeader("Accept", "text/event-stream");
  auto body = request.encode();
  if (!body) return std::unexpected(CloudFailure(body.error()));
  http.body = *body;

  auto opened = transport()->open(http, cancellation);
  if (!opened) return std::unexpected(CloudFailure(opened.error()));
  platform::HttpStream& stream = **opened;
  if (stream.status() < 100) {
    return std::unexpected(CloudFailure(CloudError::invalidResponse()));
  }

  if (stream.status() != 200) {
    QByteArray head;
    while (head.size() < kFailureBodyLimit) {
      auto piece = stream.read();
      if (!piece || !*piece) break;
      head += **piece;
    }
    head.truncate(kFailureBodyLimit);
    return std::unexpected(CloudFailure(cloudError(stream.status(), head)));
  }
  if (mimeTypeOf(stream.headers()) != "text/event-stream") {
    return std::unexpected(CloudFailure(CloudError::invalidResponse()));
  }

  ServerSentEventReader reader(onUpdate);
  for (;;) {
    auto piece = stream.read();
    if (!piece) return std::unexpected(CloudFailure(piece.error()));
    if (!*piece) return std::unexpected(reader.endOfBody());
    auto outcome = reader.feed(**piece);
    if (!outcome) return std::unexpected(outcome.error());
    if (*outcome) return **outcome;
  }
}

}  // namespace orvane
