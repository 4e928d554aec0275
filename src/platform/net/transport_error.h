#pragma once

#include <QString>

namespace orvane::platform {

// Why a request got no (complete) reply.
struct TransportError {
  enum class Kind {
    cancelled,               // the caller's cancellation token fired
    timedOut,                // no progress within the idle time-out
    networkConnectionLost,   // the connection broke during the exchange
    cannotConnectToHost,     // refused or unreachable host
    notConnectedToInternet,  // no route to any network
    dnsLookupFailed,         // the host name could not be resolved
    secureConnectionFailed,  // TLS handshake or certificate check failed
    badRequest,              // the request cannot be sent as given (address, header fields)
    replyTooLarge,           // the body or the header fields went past the request's limit
    other,
  };

  Kind kind = Kind::other;
  // What the library said, for logs. Never holds request data.
  QString detail;

  bool operator==(const TransportError&) const = default;

  // "timedOut", "dnsLookupFailed", … for logs and test output.
  static QString kindName(Kind kind);
};

}  // namespace orvane::platform
