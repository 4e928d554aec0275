#pragma once

#include <QByteArray>

#include "platform/net/http_headers.h"

namespace orvane::platform {

// A whole reply. Every status is a reply, redirections included.
struct HttpResponse {
  int status = 0;
  HttpHeaders headers;
  QByteArray body;

  std::optional<QByteArray> header(const QByteArray& name) const {
    return findHeader(headers, name);
  }
};

}  // namespace orvane::platform
