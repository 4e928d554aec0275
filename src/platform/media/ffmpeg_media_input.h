#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QString>
#include <expected>
#include <functional>
#include <memory>

#include "foundation/cancellation.h"
#include "platform/media/ffmpeg_file_io.h"
#include "platform/media/ffmpeg_support.h"
#include "platform/media/media_error.h"

namespace orvane::platform::ffmpeg {

// An opened media file and, once asked for, the decoder of its audio track.
class MediaInput {
 public:
  MediaInput(const MediaInput&) = delete;
  MediaInput& operator=(const MediaInput&) = delete;
  ~MediaInput();

  static std::expected<std::unique_ptr<MediaInput>, MediaError> open(const QString& path);

  // Seconds; NaN when the file states no duration.
  double duration() const;

  std::expected<void, MediaError> openAudio();

  const AVCodecContext& codec() const { return *codec_; }

  using FrameSink =
      std::function<std::expected<void, MediaError>(const AVFrame& frame, int offset, int count)>;

  // Decodes the audio track and hands `sink` the samples that lie within [start, end) seconds
  // of the file's timeline (`end` may be infinite): each frame with the offset and number of
  // its samples that count.
  std::expected<void, MediaError> decode(double start, double end,
                                         const CancellationToken& cancellation,
                                         const FrameSink& sink);

 private:
  explicit MediaInput(std::unique_ptr<FileIo> io);

  std::unique_ptr<FileIo> io_;  // outlives the format context that reads through it
  AVFormatContext* format_ = nullptr;
  AVStream* stream_ = nullptr;
  CodecPtr codec_;
  QString path_;
};

}  // namespace orvane::platform::ffmpeg
