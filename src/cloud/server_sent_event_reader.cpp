/*
 * Carries an unfinished line from one call to the next: feed() appends bytes up to the LF to a
 * buffer, and finishLine() decodes and empties it and passes the line to the event parser. The
 * update callback runs before completion is checked, and the answer is returned from the line that
 * closed the stream.
 */
#include "cloud/server_sent_event_reader.h"

namespace orvane {

std::expected<std::optional<QString>, CloudFailure> ServerSentEventReader::feed(
    QByteArrayView bytes) {
  while (!bytes.isEmpty()) {
    const qsizetype newline = bytes.indexOf('\n');
    const QByteArrayView piece = newline < 0 ? bytes : bytes.first(newline);
    // Checked before the append, so the buffer never outgrows the limit.
    if (line_.size() + piece.size() > kMaxLineBytes) {
      return std::unexpected(CloudFailure(CloudError::invalidResponse()));
    }
    line_.append(piece);
    if (newline < 0) break;
    bytes = bytes.sliced(newline + 1);
    auto outcome = finishLine();
    // A failure or an answer stops here, leaving the remaining bytes unread.
    if (!outcome || *outcome) return outcome;
  }
  return std::optional<QString>();
}

std::expected<std::optional<QString>, CloudFailure> ServerSentEventReader::finishLine() {
  if (line_.endsWith('\r')) line_.chop(1);
  const QString line = QString::fromUtf8(line_);
  line_.resize(0);  // keeps the capacity for the next line
  auto update = events_.consume(line);
  if (!update) return std::unexpected(update.error());
  if (*update && onUpdate_) onUpdate_(**update);
  if (!events_.completed()) return std::optional<QString>();
  if (!hasVisibleText(events_.text())) {
    return std::unexpected(CloudFailure(CloudError::incompleteStream()));
  }
  return std::optional<QString>(events_.text());
}

CloudFailure ServerSentEventReader::endOfBody() const {
  // Only a closing event ends the answer, and one that came was already answered by feed().
  return CloudFailure(CloudError::incompleteStream());
}

}  // namespace orvane
