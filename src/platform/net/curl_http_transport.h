#pragma once

#include <memory>
#include <mutex>

#include "platform/net/http_transport.h"

namespace orvane::platform {

// The libcurl back-end: one process-wide configuration (HTTP and HTTPS only, TLS peer and host
// verification on, redirections never followed, no cookies, no cache, no stored credentials).
// Idle time-outs are measured on the monotonic clock and may be shorter than a second. libcurl
// is opened by the first request; without it every request fails with `other`.
class CurlHttpTransport final : public HttpTransport {
 public:
  // The one instance of the process, created on first use; never destroyed.
  static std::shared_ptr<CurlHttpTransport> shared();

  ~CurlHttpTransport() override;
  CurlHttpTransport(const CurlHttpTransport&) = delete;
  CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

  std::expected<std::unique_ptr<HttpStream>, TransportError> open(
      const HttpRequest& request, const CancellationToken& cancellation) override;

  struct Resources;

 private:
  CurlHttpTransport();

  std::once_flag resourcesMade_;
  std::unique_ptr<Resources> resources_;
};

}  // namespace orvane::platform
