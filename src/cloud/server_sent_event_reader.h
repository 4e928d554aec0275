#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <expected>
#include <functional>
#include <optional>

#include "cloud/cloud_failure.h"
#include "cloud/server_sent_events.h"

namespace orvane {

// Cuts the body of the AI stream into lines (LF, one CR before it dropped) and feeds them to an
// ServerSentEvents. Lines are assembled as bytes and decoded once, with ill-formed UTF-8
// replaced by U+FFFD; a line may hold at most kMaxLineBytes, so a reply without line breaks
// cannot grow memory without limit.
class ServerSentEventReader {
 public:
  static constexpr qsizetype kMaxLineBytes = 256 * 1024;

  // Receives the whole answer so far, once per event that added text, before the next byte is
  // read.
  using Update = std::function<void(const QString& text)>;

  explicit ServerSentEventReader(Update onUpdate) : onUpdate_(std::move(onUpdate)) {}

  // The next bytes of the body. Gives the answer once the closing event was accepted (bytes
  // after it are not read), nothing while more is needed; fails with the stream's failures,
  // invalidResponse for a line over the limit, or incompleteStream for a closing event after
  // blank text. A failed reader must not be fed again.
  std::expected<std::optional<QString>, CloudFailure> feed(QByteArrayView bytes);
  // The body ended without the closing event: bytes after the last LF are dropped unparsed.
  CloudFailure endOfBody() const;

  const ServerSentEvents& events() const { return events_; }

 private:
  std::expected<std::optional<QString>, CloudFailure> finishLine();

  Update onUpdate_;
  ServerSentEvents events_;
  QByteArray line_;
};

}  // namespace orvane
