/*
 * Asks the media service for a file's length and turns the answer into either a usable number of
 * seconds or an import failure.
 */
#include "speech/import/media_duration.h"

#include <QFileInfo>
#include <cmath>

namespace orvane {

QCoro::Task<std::expected<double, AudioImportFailure>> mediaDuration(platform::MediaService& media,
                                                                     QString path) {
  const QString name = QFileInfo(path).fileName();
  const std::expected<double, platform::MediaError> seconds = co_await media.duration(path);
  if (!seconds) {
    // Damaged content becomes the import's own error and carries just the file name; other codes
    // keep the whole MediaError, so its cause and system message survive.
    if (seconds.error().code == platform::MediaError::Code::invalidData) {
      co_return std::unexpected(AudioImportFailure(AudioImportError::unreadable(name)));
    }
    co_return std::unexpected(AudioImportFailure(seconds.error()));
  }
  // isfinite turns away NaN and both infinities, the second test 0.0, -0.0 and negative lengths.
  if (!std::isfinite(*seconds) || !(*seconds > 0)) {
    co_return std::unexpected(AudioImportFailure(AudioImportError::unreadable(name)));
  }
  co_return *seconds;
}

}  // namespace orvane
