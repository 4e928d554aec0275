#pragma once

#include <QCoroTask>
#include <QString>
#include <expected>

#include "foundation/cancellation.h"
#include "platform/media/decoded_audio.h"
#include "platform/media/media_error.h"

namespace orvane::platform {

// Reading and cutting media files (audio and video) by path. Each call does its work off the
// main thread and resumes its caller on the main thread. Paths are used as they are: they never
// pass through a command line or a URL parser.
class MediaService {
 public:
  virtual ~MediaService() = default;

  // The length of the file's media in seconds as the file states it; NaN when it states none.
  // Fails when the file cannot be opened as media.
  virtual QCoro::Task<std::expected<double, MediaError>> duration(QString path) = 0;

  // The whole of the file's audio track, mixed down to one channel and resampled to 16 kHz.
  virtual QCoro::Task<std::expected<DecodedAudio, MediaError>> decodeSpeechAudio(
      QString path, CancellationToken cancellation) = 0;

  // Writes the stretch [start, start + duration) seconds of the source's audio track as AAC in
  // an MPEG-4 audio file (.m4a). The destination must not exist yet; its folder must. On any
  // failure, cancellation included, nothing is left at the destination.
  virtual QCoro::Task<std::expected<void, MediaError>> exportAudio(
      QString source, double start, double duration, QString destination,
      CancellationToken cancellation) = 0;
};

}  // namespace orvane::platform
