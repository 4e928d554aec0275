#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/net/http_transport.h"

namespace orvane::test {

// Sits in front of a real transport: records every request as the caller made it, can fail
// requests before they are sent (a network that is down), and can shorten idle time-outs so
// that a test of a silent server need not wait the full time. Thread-safe.
class InterposedHttpTransport final : public platform::HttpTransport {
 public:
  explicit InterposedHttpTransport(std::shared_ptr<platform::HttpTransport> inner)
      : inner_(std::move(inner)) {}

  // Idle time-outs are multiplied by this before the request goes on.
  void setTimeScale(double scale) {
    std::lock_guard guard(mutex_);
    scale_ = scale;
  }
  // Every request from now on fails with `error` without being sent; nothing: sent again.
  void setFailure(std::optional<platform::TransportError> error) {
    std::lock_guard guard(mutex_);
    failure_ = std::move(error);
  }
  std::vector<platform::HttpRequest> requests() const {
    std::lock_guard guard(mutex_);
    return requests_;
  }

  std::expected<std::unique_ptr<platform::HttpStream>, platform::TransportError> open(
      const platform::HttpRequest& request, const CancellationToken& cancellation) override {
    platform::HttpRequest sent = request;
    {
      std::lock_guard guard(mutex_);
      requests_.push_back(request);
      if (failure_) return std::unexpected(*failure_);
      sent.idleTimeout = std::chrono::duration_cast<Duration>(request.idleTimeout * scale_);
    }
    return inner_->open(sent, cancellation);
  }

 private:
  std::shared_ptr<platform::HttpTransport> inner_;
  mutable std::mutex mutex_;
  double scale_ = 1;
  std::optional<platform::TransportError> failure_;
  std::vector<platform::HttpRequest> requests_;
};

}  // namespace orvane::test
