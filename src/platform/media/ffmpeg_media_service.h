#pragma once

#include "foundation/background.h"
#include "platform/media/media_service.h"

namespace orvane::platform {

// Media files on the FFmpeg libraries. Files are opened by this process and read through their
// descriptor, so FFmpeg never parses a path as a URL or protocol; only containers that hold
// their own media are read (never playlists or lists of other files). Each call runs on `pool`.
class FfmpegMediaService final : public MediaService {
 public:
  explicit FfmpegMediaService(BackgroundPool& pool = BackgroundPool::general());

  QCoro::Task<std::expected<double, MediaError>> duration(QString path) override;
  QCoro::Task<std::expected<DecodedAudio, MediaError>> decodeSpeechAudio(
      QString path, CancellationToken cancellation) override;
  QCoro::Task<std::expected<void, MediaError>> exportAudio(QString source, double start,
                                                           double duration, QString destination,
                                                           CancellationToken cancellation) override;

  // The same work, blocking the calling thread.
  static std::expected<double, MediaError> durationNow(const QString& path);
  static std::expected<DecodedAudio, MediaError> decodeSpeechAudioNow(
      const QString& path, const CancellationToken& cancellation);
  static std::expected<void, MediaError> exportAudioNow(const QString& source, double start,
                                                        double duration, const QString& destination,
                                                        const CancellationToken& cancellation);

 private:
  BackgroundPool& pool_;
};

}  // namespace orvane::platform
