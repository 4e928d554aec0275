#pragma once

#include <QByteArray>
#include <expected>
#include <optional>

#include "platform/net/http_headers.h"
#include "platform/net/transport_error.h"

namespace orvane::platform {

// A reply whose body is read piece by piece as it arrives. Its calls block: use it off the main
// thread, from one thread at a time. Destroying it abandons whatever has not arrived yet.
class HttpStream {
 public:
  virtual ~HttpStream() = default;

  virtual int status() const = 0;
  virtual const HttpHeaders& headers() const = 0;

  // The next piece of the body, waiting for it when none has arrived; nullopt once the body is
  // complete. After an error every further call returns that error. A body longer than the
  // request's bodyLimit fails with replyTooLarge once the limit is passed.
  virtual std::expected<std::optional<QByteArray>, TransportError> read() = 0;
};

}  // namespace orvane::platform
