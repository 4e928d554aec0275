#pragma once

#include <QByteArray>
#include <QUrl>

#include "foundation/scheduler.h"
#include "platform/net/http_headers.h"

namespace orvane::platform {

// One HTTP request as a transport sends it.
struct HttpRequest {
  QByteArray method = "GET";
  QUrl url;
  HttpHeaders headers;
  // Sent with every method but GET and HEAD (an empty body is sent as an empty body).
  QByteArray body;
  // The longest stretch without any progress (connecting, sending, receiving) before the
  // transfer fails with timedOut; zero or less waits for ever.
  Duration idleTimeout{};

  std::optional<QByteArray> header(const QByteArray& name) const {
    return findHeader(headers, name);
  }
  void setHeader(const QByteArray& name, const QByteArray& value) {
    platform::setHeader(headers, name, value);
  }
};

}  // namespace orvane::platform
