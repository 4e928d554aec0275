#pragma once

#include <QByteArray>
#include <QUrl>

#include "foundation/scheduler.h"
#include "platform/net/http_headers.h"

namespace orvane::platform {

// One HTTP request as a transport sends it.
struct HttpRequest {
  // Enough for any JSON reply of the cloud service.
  static constexpr qsizetype kDefaultBodyLimit = 1024 * 1024;

  QByteArray method = "GET";
  QUrl url;
  HttpHeaders headers;
  // Sent with every method but GET and HEAD (an empty body is sent as an empty body).
  QByteArray body;
  // The longest stretch without any progress (connecting, sending, receiving) before the
  // transfer fails with timedOut; zero or less waits for ever.
  Duration idleTimeout{};
  // The most bytes of the reply's body this request takes, counted after decompression (a
  // small gzip reply may unpack to gigabytes). One byte more and the transfer fails with
  // replyTooLarge, dropping what had arrived. Set it to what the request expects.
  qsizetype bodyLimit = kDefaultBodyLimit;

  std::optional<QByteArray> header(const QByteArray& name) const {
    return findHeader(headers, name);
  }
  void setHeader(const QByteArray& name, const QByteArray& value) {
    platform::setHeader(headers, name, value);
  }
};

}  // namespace orvane::platform
