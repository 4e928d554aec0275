/*
 * Loads the FFmpeg libraries for the back-end and builds the MediaError values that its parts
 * return.
 */
#include "platform/media/ffmpeg_support.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <mutex>

namespace orvane::platform::ffmpeg {

std::expected<void, MediaError> openLibraries() {
  const auto library = load();
  if (!library) return std::unexpected(library.error());
  // A failed load returns before this point and leaves the flag unused, so a later call that
  // succeeds still sets the log level.
  static std::once_flag once;
  // Failures reach the caller as MediaError; the libraries' own chatter would only go to stderr.
  std::call_once(once, [&library] { (*library)->av_log_set_level(AV_LOG_QUIET); });
  return {};
}

QString avErrorText(int code) {
  // Zeroed and sized by FFmpeg's own limit, so the text is terminated even for a code it does not
  // know.
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  api().av_strerror(code, text, sizeof text);
  return QString::fromUtf8(text);
}

MediaError mediaError(MediaError::Code code, const QString& detail, const QString& systemMessage) {
  return MediaError{.code = code, .detail = detail, .systemMessage = systemMessage};
}

MediaError cancelledError() {
  return mediaError(MediaError::Code::cancelled, QStringLiteral("the media work was cancelled"));
}

}  // namespace orvane::platform::ffmpeg
