/*
 * Supplies the code shared by all transports: header lookup and replacement, the text form of
 * error kinds, and a whole-reply send built on the streaming open. The blocking loop in send pulls
 * pieces until the stream reports its end, gathering them into one response. An error from open or
 * from any read ends it at once, and the part of the body gathered so far is dropped.
 */
#include "platform/net/http_transport.h"

namespace orvane::platform {

std::optional<QByteArray> findHeader(const HttpHeaders& headers, const QByteArray& name) {
  for (const auto& [key, value] : headers) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) {
      return value;
    }
  }
  return std::nullopt;
}

void setHeader(HttpHeaders& headers, const QByteArray& name, const QByteArray& value) {
  headers.removeIf(
      [&](const auto& field) { return field.first.compare(name, Qt::CaseInsensitive) == 0; });
  headers.append({name, value});
}

QString TransportError::kindName(Kind kind) {
  switch (kind) {
    case Kind::cancelled:
      return QStringLiteral("cancelled");
    case Kind::timedOut:
      return QStringLiteral("timedOut");
    case Kind::networkConnectionLost:
      return QStringLiteral("networkConnectionLost");
    case Kind::cannotConnectToHost:
      return QStringLiteral("cannotConnectToHost");
    case Kind::notConnectedToInternet:
      return QStringLiteral("notConnectedToInternet");
    case Kind::dnsLookupFailed:
      return QStringLiteral("dnsLookupFailed");
    case Kind::secureConnectionFailed:
      return QStringLiteral("secureConnectionFailed");
    case Kind::badRequest:
      return QStringLiteral("badRequest");
    case Kind::replyTooLarge:
      return QStringLiteral("replyTooLarge");
    case Kind::other:
      // There is no default label, so a compiler that checks enum switches can report a kind added
      // without a name here.
      break;
  }
  return QStringLiteral("other");
}

std::expected<HttpResponse, TransportError> HttpTransport::send(
    const HttpRequest& request, const CancellationToken& cancellation) {
  auto stream = open(request, cancellation);
  if (!stream) {
    return std::unexpected(stream.error());
  }
  HttpResponse response{(*stream)->status(), (*stream)->headers(), {}};
  for (;;) {
    auto piece = (*stream)->read();
    if (!piece) {
      return std::unexpected(piece.error());
    }
    // An empty optional marks the end of the body, whereas an empty piece merely adds nothing and
    // the loop goes on.
    if (!*piece) {
      return response;
    }
    // The transport counts already; this holds for every implementation.
    if (response.body.size() + (*piece)->size() > request.bodyLimit) {
      // With a limit of 10 and 8 bytes gathered, a piece of 2 is accepted and a piece of 3 fails
      // before it is appended.
      return std::unexpected(
          TransportError{TransportError::Kind::replyTooLarge, QStringLiteral("body too large")});
    }
    response.body += **piece;
  }
}

}  // namespace orvane::platform
