#pragma once

#include <QString>
#include <expected>
#include <functional>
#include <optional>

#include "cloud/cloud_connection.h"
#include "cloud/cloud_failure.h"
#include "foundation/cancellation.h"
#include "foundation/scheduler.h"

namespace orvane {

struct AIRequest;

// The streamed AI call of the cloud service. A value; copies share the connection.
class AIStream {
 public:
  using TextUpdate = std::function<void(const QString& text)>;

  // The whole event stream of one answer, however long the model writes.
  static constexpr qsizetype kReplyLimit = 8 * 1024 * 1024;

  explicit AIStream(CloudConnection connection) : connection_(std::move(connection)) {}

  // Posts `request` (snake-case JSON) to "v1/ai/stream" and reads the event stream, passing
  // the whole answer so far to `onUpdate` after every event that added text; gives the answer
  // as accumulated. `timeout` is the transfer's idle time-out; cancelling `cancellation` aborts
  // the transfer. Blocks: call it off the main thread. Any thread; no main-thread state used.
  std::expected<QString, CloudFailure> stream(const AIRequest& request,
                                              const std::optional<QString>& token, Duration timeout,
                                              const TextUpdate& onUpdate,
                                              const CancellationToken& cancellation) const;

 private:
  CloudConnection connection_;
};

}  // namespace orvane
