#pragma once

#include <QCoroTask>
#include <QMap>
#include <QString>
#include <chrono>
#include <expected>
#include <memory>
#include <optional>

#include "cloud/cloud_endpoint.h"
#include "cloud/cloud_failure.h"
#include "foundation/scheduler.h"
#include "platform/net/http_response.h"

namespace orvane {

class BackgroundPool;

namespace platform {
class HttpTransport;
}

// Sends requests to one cloud endpoint: the transport, the pool the blocking HTTP calls run on,
// and the plain JSON call. Copies share the transport and the pool.
class CloudConnection {
 public:
  using StringMap = QMap<QString, QString>;

  static constexpr Duration kJsonCallTimeout = std::chrono::seconds(20);
  // The longest reply of a plain JSON call (account, sessions, sign-in).
  static constexpr qsizetype kJsonReplyLimit = 1024 * 1024;

  // `httpPool` must outlive every call.
  CloudConnection(CloudEndpoint endpoint, std::shared_ptr<platform::HttpTransport> transport,
                  BackgroundPool& httpPool);

  const CloudEndpoint& endpoint() const { return endpoint_; }
  const std::shared_ptr<platform::HttpTransport>& transport() const { return transport_; }
  BackgroundPool& httpPool() const { return *httpPool_; }

  // The JSON call: POST with the body as a JSON object when there is one, else GET; 20 s idle
  // time-out. Returns a 2xx reply (callers read its body); other statuses fail with
  // http(status, code); transport failures are passed on. (The reply is returned whole because
  // a coroutine result of std::expected<QByteArray, …> does not compile with QCoro on GCC 12.)
  QCoro::Task<std::expected<platform::HttpResponse, CloudFailure>> perform(
      QString path, std::optional<StringMap> body, std::optional<QString> token,
      StringMap headers = {}) const;

 private:
  CloudEndpoint endpoint_;
  std::shared_ptr<platform::HttpTransport> transport_;
  BackgroundPool* httpPool_;
};

}  // namespace orvane
