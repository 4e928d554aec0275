/*
 * Exports one chunk through the media service and translates its errors into import failures.
 */
#include "speech/import/chunk_export.h"

#include <QFileInfo>

namespace orvane {

// The strings and the token are taken by value, so they live in the coroutine across the wait;
// media is a reference and must outlive the task.
QCoro::Task<std::expected<void, AudioImportFailure>> exportChunk(platform::MediaService& media,
                                                                 QString source, AudioChunk chunk,
                                                                 QString destination,
                                                                 CancellationToken cancellation) {
  using Code = platform::MediaError::Code;
  const std::expected<void, platform::MediaError> exported =
      co_await media.exportAudio(source, chunk.start, chunk.duration, destination, cancellation);
  if (exported) co_return {};
  const Code code = exported.error().code;
  // Nothing to export from: the file or its audio cannot be read.
  if (code == Code::invalidData || code == Code::noAudio) {
    // Only the last path component is shown: "/m/talk.m4a" gives "talk.m4a".
    co_return std::unexpected(
        AudioImportFailure(AudioImportError::unreadable(QFileInfo(source).fileName())));
  }
  // A cancelled export also leaves here, and the AudioImportFailure constructor makes it a
  // cancellation.
  co_return std::unexpected(AudioImportFailure(exported.error()));
}

}  // namespace orvane
