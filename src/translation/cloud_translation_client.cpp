/*
 * Sends translation calls and session start and end calls to the cloud service over HTTP. Both
 * kinds follow the same path: make sure a saved session exists, starting a device session if
 * needed, send with its token, and on a 401 renew a device session once and send again. The
 * blocking HTTP work runs on the connection's pool, and the coroutines resume with its result. A
 * translation is read as an event stream whose pieces go to the caller's callback; a session call
 * keeps just the status. Failures of both are mapped to the translation's own failure type, with
 * cancellation taking precedence.
 */
#include "translation/cloud_translation_client.h"

#include <QJsonObject>
#include <memory>
#include <variant>

#include "cloud/cloud_authorization.h"
#include "cloud/cloud_endpoint.h"
#include "foundation/background.h"
#include "foundation/log.h"
#include "model/text/app_language.h"
#include "platform/net/http_transport.h"
#include "translation/cloud_translation_stream_reader.h"

namespace orvane {
namespace {

using Outcome = CloudTranslationBackend::Outcome;
using VoidOutcome = std::expected<void, CloudTranslationFailure>;

const QString kLogCategory = QStringLiteral("cloud.translate");

// The translation call's mapping: the client's own errors as they are, everything else that is
// not a cancellation gives skipped.
CloudTranslationFailure translationFailure(const CloudFailure& failure,
                                           const CancellationToken& cancellation) {
  // Checked first: once the caller has cancelled, whatever failure follows reads as a
  // cancellation, even a timeout or a client error.
  if (cancellation.isCancelled()) return CloudTranslationFailure::cancelled();
  if (failure.cloudError()) return failure;
  // The transport can report a cancellation of its own although this token is not set.
  if (const platform::TransportError* transport = failure.transportError();
      transport && transport->kind == platform::TransportError::Kind::cancelled) {
    return CloudTranslationFailure::cancelled();
  }
  return CloudTranslationError::skipped;
}

// The session calls' mapping: as above, but a network that is down is offline.
CloudTranslationFailure sessionFailure(const CloudFailure& failure,
                                       const CancellationToken& cancellation) {
  // The token is checked here as well, since this branch runs before the shared mapping: a
  // connection lost after the caller cancelled must stay a cancellation and not turn into offline.
  if (const platform::TransportError* transport = failure.transportError();
      transport && !cancellation.isCancelled() &&
      (transport->kind == platform::TransportError::Kind::notConnectedToInternet ||
       transport->kind == platform::TransportError::Kind::networkConnectionLost)) {
    return CloudTranslationError::offline;
  }
  return translationFailure(failure, cancellation);
}

// --- One exchange of the translation call -----------------------------------------------------

struct Unauthorized {};

// What one request of the translation call came to; blocks, so it runs on the HTTP pool.
using Attempt = std::variant<CloudTranslationResult, Unauthorized, CloudTranslationFailure>;

// What one exchange hands back from the pool. `Unauthorized` stays apart from the failures so that
// `translateCall` can renew the session before a 401 becomes final.
struct AttemptResult {
  Attempt attempt;
};

// Opens the stream, sorts out the status, then feeds the body to the reader until it has an
// outcome. It blocks throughout, and the delta callback runs under it on the pool's thread.
AttemptResult exchange(platform::HttpTransport& transport, const platform::HttpRequest& request,
                       const CloudTranslationBackend::DeltaCallback& onDelta,
                       const CancellationToken& cancellation) {
  auto opened = transport.open(request, cancellation);
  if (!opened) return {translationFailure(CloudFailure(opened.error()), cancellation)};
  platform::HttpStream& stream = **opened;
  // HTTP statuses start at 100, so a lower number means there was no proper response.
  if (stream.status() < 100) return {CloudFailure(CloudError::invalidResponse())};
  // Returned before the body is read, so no piece has reached the callback yet. That is what lets
  // the caller send again without showing text twice.
  if (stream.status() == 401) return {Unauthorized{}};
  // Nothing of another status is read: its body carries nothing this call uses.
  if (stream.status() != 200) return {CloudTranslationError::skipped};

  CloudTranslationStreamReader reader(onDelta);
  for (;;) {
    auto piece = stream.read();
    if (!piece) return {translationFailure(CloudFailure(piece.error()), cancellation)};
    // A read gives an error, some bytes, or nothing at the end of the body. The end goes to
    // `endOfBody()`, since a body that stops without a final event needs an outcome too.
    const auto outcome = *piece ? reader.feed(**piece) : CloudTranslationStreamReader::endOfBody();
    if (!outcome) continue;
    // A translation that completes just as the caller cancels still counts as cancelled.
    if (cancellation.isCancelled()) return {CloudTranslationFailure::cancelled()};
    if (!*outcome) return {outcome->error()};
    return {**outcome};
  }
}

// The parameters are taken by value because the coroutine suspends; references to the caller's
// variables could dangle by the time it resumes.
QCoro::Task<AttemptResult> sendTranslation(CloudConnection connection, QByteArray body,
                                           QString token,
                                           CloudTranslationBackend::DeltaCallback onDelta,
                                           CancellationToken cancellation) {
  // Cancelled before anything was sent: no request is built and no pool thread is taken up.
  if (cancellation.isCancelled()) co_return {CloudTranslationFailure::cancelled()};
  platform::HttpRequest request = connection.endpoint().makeRequest(
      QStringLiteral("v1/translate"), "POST", token, CloudTranslationClient::kTranslateTimeout);
  request.setHeader("Accept", "text/event-stream");
  request.bodyLimit = CloudTranslationClient::kTranslateReplyLimit;
  request.body = std::move(body);
  auto transport = connection.transport();
  // The job owns what it uses on the other thread. The request and the callback are moved into it,
  // and cancellation comes through the `workToken` it is given rather than through a captured
  // reference.
  auto work = [transport, request = std::move(request),
               onDelta = std::move(onDelta)](const CancellationToken& workToken) {
    return exchange(*transport, request, onDelta, workToken);
  };
  co_return co_await runInBackground(connection.httpPool(), cancellation, std::move(work));
}

// Turns the three-way attempt into the public outcome. An `Unauthorized` that gets this far was
// not or could not be renewed, so it becomes a plain 401 error. After the two checks, a failure is
// the one alternative left for `std::get`.
Outcome finalOutcome(Attempt attempt) {
  if (auto* result = std::get_if<CloudTranslationResult>(&attempt)) return std::move(*result);
  if (std::holds_alternative<Unauthorized>(attempt)) {
    return std::unexpected(CloudTranslationFailure(CloudError::http(401)));
  }
  return std::unexpected(std::get<CloudTranslationFailure>(std::move(attempt)));
}

// Signs in if needed, sends, and after a 401 renews and sends a second time at most.
QCoro::Task<Outcome> translateCall(CloudAuthorization authorization,
                                   CloudTranslationRequest request,
                                   CloudTranslationBackend::DeltaCallback onDelta,
                                   CancellationToken cancellation) {
  if (!authorization.files().load()) {
    // The marker means the user signed out, so a new device session must not be started behind
    // their back.
    if (authorization.files().hasSignedOutMarker()) {
      co_return std::unexpected(CloudTranslationFailure(CloudError::signedOut()));
    }
    auto signedIn = co_await authorization.startDeviceSession(false);
    if (!signedIn) co_return std::unexpected(CloudTranslationFailure(signedIn.error()));
  }
  // Encoded once: a retry sends the same bytes.
  auto body = request.encodedBody();
  if (!body) co_return std::unexpected(CloudTranslationFailure(CloudFailure(body.error())));

  // Loaded again after the possible sign-in, as that is where the token comes from. The session
  // may also be missing by now, which asks for a sign-in.
  std::optional<SavedSession> saved = authorization.files().load();
  if (!saved) co_return std::unexpected(CloudTranslationFailure(CloudError::signInRequired()));
  // Body, callback and token source are passed as copies, because a second attempt may need them
  // again.
  AttemptResult first = co_await sendTranslation(authorization.connection(), *body, saved->token,
                                                 onDelta, cancellation);
  if (!std::holds_alternative<Unauthorized>(first.attempt)) {
    co_return finalOutcome(std::move(first.attempt));
  }

  // One renewal, and only for a device session.
  const std::optional<SavedSession> current = authorization.files().load();
  if (current && current->kind == SessionKind::email) {
    co_return finalOutcome(std::move(first.attempt));
  }
  auto renewed = co_await authorization.startDeviceSession(false);
  if (!renewed) co_return std::unexpected(translationFailure(renewed.error(), cancellation));
  // The renewal changes the saved session, so the token from before must not be reused.
  saved = authorization.files().load();
  if (!saved) co_return std::unexpected(CloudTranslationFailure(CloudError::signInRequired()));
  AttemptResult second = co_await sendTranslation(authorization.connection(), *body, saved->token,
                                                  onDelta, cancellation);
  // A second 401 ends here as an error; there is no further renewal.
  co_return finalOutcome(std::move(second.attempt));
}

// --- Session calls ----------------------------------------------------------------------------

struct SessionReply {
  // Either the HTTP status or the reason no reply came. The reply's body is not kept, as no caller
  // uses it.
  std::expected<int, CloudFailure> status;
};

// One blocking POST on the HTTP pool. It reports any status as a reply, 401 included, and leaves
// judging it to `sessionCall`.
QCoro::Task<SessionReply> sendSessionCall(CloudConnection connection, QString path, QByteArray body,
                                          QString token, Duration timeout,
                                          CancellationToken cancellation) {
  platform::HttpRequest request = connection.endpoint().makeRequest(path, "POST", token, timeout);
  request.setHeader("Accept-Language", CloudTranslationClient::acceptLanguage());
  request.bodyLimit = CloudTranslationClient::kSessionReplyLimit;
  request.body = std::move(body);
  auto transport = connection.transport();
  auto work = [transport, request = std::move(request)](const CancellationToken& workToken) {
    auto reply = transport->send(request, workToken);
    if (!reply) return SessionReply{std::unexpected(CloudFailure(reply.error()))};
    return SessionReply{reply->status};
  };
  co_return co_await runInBackground(connection.httpPool(), cancellation, std::move(work));
}

QCoro::Task<VoidOutcome> sessionCall(CloudAuthorization authorization, QString path,
                                     QJsonObject object, Duration timeout,
                                     CancellationToken cancellation) {
  // Captures the token by reference, which holds across suspensions because `cancellation` is the
  // coroutine's own parameter and lives in its frame.
  const auto fail = [&](const CloudFailure& failure) {
    return std::unexpected(sessionFailure(failure, cancellation));
  };
  if (!authorization.files().load()) {
    if (authorization.files().hasSignedOutMarker()) co_return fail(CloudError::signedOut());
    auto signedIn = co_await authorization.startDeviceSession(false);
    if (!signedIn) co_return fail(signedIn.error());
  }
  std::optional<SavedSession> saved = authorization.files().load();
  if (!saved) co_return fail(CloudError::signInRequired());
  // Encoded once, before the first send, so the retry after a renewal reuses the same bytes.
  auto body = json::writeCompact(object);
  if (!body) co_return fail(body.error());
  // The sign-in above may have taken a while; a call cancelled in the meantime is not sent.
  if (cancellation.isCancelled()) co_return std::unexpected(CloudTranslationFailure::cancelled());

  SessionReply reply = co_await sendSessionCall(authorization.connection(), path, *body,
                                                saved->token, timeout, cancellation);
  // The status must be tested before it is dereferenced, since it may hold a failure instead of a
  // number. A transport failure skips the renewal and is handled below.
  if (reply.status && *reply.status == 401) {
    const std::optional<SavedSession> current = authorization.files().load();
    if (current && current->kind == SessionKind::email) co_return fail(CloudError::http(401));
    auto renewed = co_await authorization.startDeviceSession(false);
    if (!renewed) co_return fail(renewed.error());
    saved = authorization.files().load();
    if (!saved) co_return fail(CloudError::signInRequired());
    reply = co_await sendSessionCall(authorization.connection(), path, *body, saved->token, timeout,
                                     cancellation);
    // Needed before the general status check: there a repeated 401 would come out as skipped, and
    // the caller could not tell that the session was refused.
    if (reply.status && *reply.status == 401) co_return fail(CloudError::http(401));
  }
  if (!reply.status) {
    // Logs the cause before the mapping, which can reduce it to skipped or offline.
    log::info(kLogCategory, path + QStringLiteral(": ") + reply.status.error().logDescription());
    co_return fail(reply.status.error());
  }
  if (*reply.status < 100) co_return fail(CloudError::invalidResponse());
  // Any 2xx is a success, so 204 passes just like 200. A 404 or 500 gives skipped.
  if (*reply.status < 200 || *reply.status > 299) {
    co_return std::unexpected(CloudTranslationFailure(CloudTranslationError::skipped));
  }
  co_return VoidOutcome();
}

}  // namespace

QByteArray CloudTranslationClient::acceptLanguage() {
  // Header values are sent as bytes, hence the conversion from the language string.
  return CloudEndpoint::languageValue(currentAppLanguage()).toLatin1();
}

QCoro::Task<Outcome> CloudTranslationClient::start(CloudTranslationRequest request,
                                                   DeltaCallback onDelta,
                                                   CancellationToken cancellation) {
  // Not a coroutine itself: it takes the authorization now and hands everything on by value, so
  // the running call doesn't read this object's members later.
  return translateCall(client_.authorization(), std::move(request), std::move(onDelta),
                       std::move(cancellation));
}

QCoro::Task<VoidOutcome> CloudTranslationClient::startCloudSession(
    const QString& id, CloudSessionKind kind, bool ultra, bool fulltext,
    const CancellationToken& cancellation) const {
  // `kind` goes out in its raw form and `ultra` is sent whether true or false, unlike `fulltext`.
  QJsonObject body{{"session", id}, {"kind", toRaw(kind)}, {"ultra", ultra}};
  // The service reads a missing key as false.
  if (fulltext) body.insert(QStringLiteral("fulltext"), true);
  return sessionCall(client_.authorization(), QStringLiteral("v1/session/start"), body,
                     kStartSessionTimeout, cancellation);
}

QCoro::Task<VoidOutcome> CloudTranslationClient::endCloudSession(
    const QString& id, const CancellationToken& cancellation) const {
  // Takes the same path as the start call, including sign-in and renewal, but with its own timeout
  // and just the session's id as the body.
  return sessionCall(client_.authorization(), QStringLiteral("v1/session/end"),
                     QJsonObject{{"session", id}}, kEndSessionTimeout, cancellation);
}

}  // namespace orvane
