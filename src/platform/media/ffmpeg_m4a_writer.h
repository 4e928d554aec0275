#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
}

#include <QString>
#include <cstdint>
#include <expected>
#include <memory>

#include "platform/media/ffmpeg_file_io.h"
#include "platform/media/ffmpeg_support.h"
#include "platform/media/media_error.h"

namespace orvane::platform::ffmpeg {

// AAC in an MPEG-4 audio file, written through a file this writer creates; the file is removed
// again unless finish() succeeded.
class M4aWriter {
 public:
  M4aWriter(const M4aWriter&) = delete;
  M4aWriter& operator=(const M4aWriter&) = delete;
  ~M4aWriter();

  static std::expected<std::unique_ptr<M4aWriter>, MediaError> create(const QString& path,
                                                                      int channels, int rate);

  static int encodedRate(int sourceRate);

  const AVCodecContext& codec() const { return *codec_; }

  std::expected<void, MediaError> write(const std::uint8_t* const* data, int samples);

  std::expected<void, MediaError> finish();

 private:
  M4aWriter(QString path, std::unique_ptr<FileIo> io);

  std::expected<void, MediaError> writeError(int code) const;
  std::expected<void, MediaError> open(const AVCodec* encoder, int channels, int rate);
  std::expected<void, MediaError> encodeFromFifo(int samples);
  // Sends a frame (nothing: the end) and writes every packet the encoder gives back.
  std::expected<void, MediaError> encode(const AVFrame* frame);

  QString path_;
  std::unique_ptr<FileIo> io_;
  AVFormatContext* format_ = nullptr;
  CodecPtr codec_;
  AVStream* stream_ = nullptr;
  AVAudioFifo* fifo_ = nullptr;
  FramePtr frame_;
  PacketPtr packet_;
  std::int64_t nextPts_ = 0;
  bool finished_ = false;
};

}  // namespace orvane::platform::ffmpeg
