/*
 * Sends one JSON request with the saved token and turns the reply into a choice or a failure. The
 * session is checked first, then the body is encoded, and only the send and the decoding run on
 * the connection's pool. The first step to fail ends the request with its own failure, and nothing
 * is tried again.
 */
#include "translation/candidate_selection_result.h"

#include <QJsonArray>
#include <QJsonObject>
#include <chrono>

#include "cloud/cloud_client.h"
#include "cloud/cloud_connection.h"
#include "cloud/saved_session_files.h"
#include "foundation/background.h"
#include "platform/net/http_transport.h"

namespace orvane {
namespace {

// The same length as the selector's standard limit but a separate constant: changing one leaves
// the other as it was.
constexpr Duration kSelectionTimeout = std::chrono::milliseconds(1200);
// The reply is one index and a reason.
constexpr qsizetype kSelectionReplyLimit = 64 * 1024;

using Result = std::expected<CandidateSelectionResult, CloudFailure>;

// Carries success or failure out of the background work as one value.
struct SelectionReply {
  Result result;
};

// Parameters are taken by value because the coroutine keeps using them after it suspends, when the
// caller's originals may be gone.
QCoro::Task<Result> requestSelection(CloudConnection connection, SavedSessionFiles sessionFiles,
                                     QStringList candidates, QStringList context, QString language,
                                     CancellationToken cancellation) {
  const std::optional<SavedSession> saved = sessionFiles.load();
  if (!saved) co_return std::unexpected(CloudFailure(CloudError::signInRequired()));
  platform::HttpRequest request = connection.endpoint().makeRequest(
      QStringLiteral("v1/jev/select"), "POST", saved->token, kSelectionTimeout);
  const QJsonObject body{{"candidates", QJsonArray::fromStringList(candidates)},
                         {"context", QJsonArray::fromStringList(context)},
                         {"language", language}};
  auto encoded = json::writeCompact(body);
  if (!encoded) co_return std::unexpected(CloudFailure(encoded.error()));
  request.body = *encoded;
  request.bodyLimit = kSelectionReplyLimit;

  auto transport = connection.transport();
  // The work captures its own transport and request, so it reads nothing from the coroutine while
  // it runs on another thread.
  auto work = [transport, request](const CancellationToken& token) {
    auto reply = transport->send(request, token);
    if (!reply) return SelectionReply{std::unexpected(CloudFailure(reply.error()))};
    // A redirect counts as a failure too: 299 goes on to decoding, 300 does not.
    if (reply->status < 200 || reply->status > 299) {
      return SelectionReply{std::unexpected(CloudFailure(CloudError::invalidResponse()))};
    }
    auto decoded = CandidateSelectionResult::decode(reply->body);
    if (!decoded) return SelectionReply{std::unexpected(CloudFailure(decoded.error()))};
    return SelectionReply{*decoded};
  };
  SelectionReply reply =
      co_await runInBackground(connection.httpPool(), cancellation, std::move(work));
  co_return std::move(reply.result);
}

}  // namespace

// Checks that the keys are there and of the right type, not their ranges: an index of -1 or 99
// decodes, and the caller must compare it with its own list.
std::expected<CandidateSelectionResult, json::JsonError> CandidateSelectionResult::decode(
    const QByteArray& bytes) {
  auto object = json::parseObject(bytes);
  if (!object) return std::unexpected(object.error());
  auto index = json::requireInt(*object, QStringLiteral("index"));
  if (!index) return std::unexpected(index.error());
  auto probability = json::requireDouble(*object, QStringLiteral("probability"));
  if (!probability) return std::unexpected(probability.error());
  auto fallback = json::requireBool(*object, QStringLiteral("fallback"));
  if (!fallback) return std::unexpected(fallback.error());
  return CandidateSelectionResult{*index, *probability, *fallback};
}

// Not a coroutine itself: the arguments are copied before this returns, so the client may be a
// local that dies straight after the call.
QCoro::Task<std::expected<CandidateSelectionResult, CloudFailure>> requestCandidateSelection(
    const CloudClient& client, const QStringList& candidates, const QStringList& context,
    const QString& language, const CancellationToken& cancellation) {
  return requestSelection(client.connection(), client.sessionFiles(), candidates, context, language,
                          cancellation);
}

}  // namespace orvane
