#pragma once

#include <expected>
#include <memory>

#include "foundation/cancellation.h"
#include "platform/net/http_request.h"
#include "platform/net/http_response.h"
#include "platform/net/http_stream.h"
#include "platform/net/transport_error.h"

namespace orvane::platform {

// Sends HTTP requests. Implementations never follow redirections (a 3xx is the reply), keep no
// cookies and no cache. Every call blocks until it is done: run it on a background pool.
// Thread-safe; calls may run at the same time.
class HttpTransport {
 public:
  virtual ~HttpTransport() = default;

  // Waits for the status and the header fields; the body is then read from the stream.
  // Cancelling `cancellation` aborts the transfer, also while the body is being read.
  virtual std::expected<std::unique_ptr<HttpStream>, TransportError> open(
      const HttpRequest& request, const CancellationToken& cancellation) = 0;

  // The whole reply: open() and every piece of the body, at most `request.bodyLimit` bytes.
  virtual std::expected<HttpResponse, TransportError> send(const HttpRequest& request,
                                                           const CancellationToken& cancellation);
};

}  // namespace orvane::platform
