/*
 * Encodes audio to AAC and writes it into an MPEG-4 audio file. create() makes the file, opens the
 * encoder and muxer and writes the header. write() collects samples in a FIFO, because the encoder
 * takes frames of a fixed size, and passes full frames through encodeFromFifo() and encode() to
 * the muxer. finish() must come last: it encodes the remainder, drains the encoder, writes the
 * trailer and closes the file. The samples must already have the format, rate and channels that
 * codec() shows.
 */
#include "platform/media/ffmpeg_m4a_writer.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
}

#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace orvane::platform::ffmpeg {

namespace {

using Code = MediaError::Code;

// Two channels give 128000 bits per second.
constexpr std::int64_t kEncodedBitsPerChannel = 64000;

}  // namespace

M4aWriter::~M4aWriter() {
  api().av_audio_fifo_free(fifo_);
  // The muxer goes before the I/O context it points to, and the descriptor is closed before the
  // file is removed.
  if (format_ != nullptr) api().avformat_free_context(format_);
  io_.reset();
  if (!finished_) ::unlink(QFile::encodeName(path_).constData());
}

std::expected<std::unique_ptr<M4aWriter>, MediaError> M4aWriter::create(const QString& path,
                                                                        int channels, int rate) {
  if (auto opened = openLibraries(); !opened) return std::unexpected(opened.error());
  // Looked up before the file is created, so that a missing encoder leaves nothing on disk.
  const AVCodec* encoder = api().avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (encoder == nullptr) {
    return std::unexpected(
        mediaError(Code::encodingFailed, QStringLiteral("no AAC encoder is available")));
  }
  auto io = FileIo::createForWriting(path);
  if (!io) return std::unexpected(io.error());
  // From here on the writer's destructor removes the file if open() fails.
  std::unique_ptr<M4aWriter> writer(new M4aWriter(path, std::move(*io)));
  if (auto made = writer->open(encoder, channels, rate); !made) {
    return std::unexpected(made.error());
  }
  return writer;
}

// Keeps the source rate if the encoder supports it or lists no rates; otherwise takes the nearest
// higher one, which loses no treble, or else the highest. With 48000, 44100 and 32000 listed,
// 40000 gives 44100 and 96000 gives 48000. It calls api(), so the libraries must be loaded first.
int M4aWriter::encodedRate(int sourceRate) {
  const AVCodec* encoder = api().avcodec_find_encoder(AV_CODEC_ID_AAC);
  const int* rates = encoder != nullptr ? encoder->supported_samplerates : nullptr;
  if (rates == nullptr) return sourceRate;
  int above = 0;
  int highest = 0;
  for (const int* rate = rates; *rate != 0; ++rate) {
    if (*rate == sourceRate) return sourceRate;
    if (*rate > sourceRate && (above == 0 || *rate < above)) above = *rate;
    highest = std::max(highest, *rate);
  }
  return above != 0 ? above : highest;
}

// Takes samples per channel, with one pointer per channel if the format is planar. With a frame
// size of 1024, a first call with 1500 samples encodes one frame and leaves 476 in the FIFO for
// the next call.
std::expected<void, MediaError> M4aWriter::write(const std::uint8_t* const* data, int samples) {
  if (api().av_audio_fifo_write(fifo_, reinterpret_cast<void**>(const_cast<std::uint8_t**>(data)),
                                samples) < samples) {
    return std::unexpected(mediaError(Code::encodingFailed, QStringLiteral("out of memory")));
  }
  while (api().av_audio_fifo_size(fifo_) >= codec_->frame_size) {
    if (auto sent = encodeFromFifo(codec_->frame_size); !sent) return sent;
  }
  return {};
}

std::expected<void, MediaError> M4aWriter::finish() {
  // write() leaves less than one frame behind. The encoder accepts such a short frame only as the
  // last one, so nothing may be written after it.
  if (const int rest = api().av_audio_fifo_size(fifo_); rest > 0) {
    if (auto sent = encodeFromFifo(rest); !sent) return sent;
  }
  if (auto drained = encode(nullptr); !drained) return drained;
  // The trailer completes the file's index, without which players cannot find the audio; it needs
  // the drained packets to be written first.
  if (const int code = api().av_write_trailer(format_); code < 0) return writeError(code);
  api().avio_flush(format_->pb);
  // avio_flush() returns nothing, so a failed write shows only in the context's error field.
  if (format_->pb->error < 0) return writeError(format_->pb->error);
  // Closing can still report a delayed write error, so the file counts as finished only after this
  // succeeds.
  if (!io_->close()) {
    const QString system = QString::fromLocal8Bit(strerror(errno));
    return std::unexpected(
        mediaError(Code::writeFailed, path_ + QStringLiteral(": ") + system, system));
  }
  finished_ = true;
  return {};
}

M4aWriter::M4aWriter(QString path, std::unique_ptr<FileIo> io)
    : path_(std::move(path)), io_(std::move(io)) {}

std::expected<void, MediaError> M4aWriter::writeError(int code) const {
  return std::unexpected(mediaError(
      Code::writeFailed, path_ + QStringLiteral(": ") + avErrorText(code), avErrorText(code)));
}

std::expected<void, MediaError> M4aWriter::open(const AVCodec* encoder, int channels, int rate) {
  // "ipod" is FFmpeg's name for its .m4a muxer. No file name is given, because the bytes go
  // through io_.
  if (api().avformat_alloc_output_context2(&format_, nullptr, "ipod", nullptr) < 0 ||
      format_ == nullptr) {
    return std::unexpected(
        mediaError(Code::encodingFailed, QStringLiteral("no MPEG-4 audio muxer is available")));
  }
  format_->pb = io_->context();
  // Tells FFmpeg that the I/O context is the caller's, so that it does not close what io_ owns.
  format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  codec_.reset(api().avcodec_alloc_context3(encoder));
  frame_.reset(api().av_frame_alloc());
  packet_.reset(api().av_packet_alloc());
  if (!codec_ || !frame_ || !packet_) {
    return std::unexpected(mediaError(Code::encodingFailed, QStringLiteral("out of memory")));
  }
  api().av_channel_layout_default(&codec_->ch_layout, channels);
  codec_->sample_rate = rate;
  codec_->sample_fmt =
      encoder->sample_fmts != nullptr ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
  codec_->bit_rate = kEncodedBitsPerChannel * channels;
  codec_->time_base = AVRational{1, rate};
  // MPEG-4 stores the encoder's configuration once in the file header, not in the packets. The
  // flag has to be set before the encoder is opened.
  if ((format_->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
    codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  }
  if (const int code = api().avcodec_open2(codec_.get(), encoder, nullptr); code < 0) {
    return std::unexpected(mediaError(
        Code::encodingFailed, QStringLiteral("the AAC encoder cannot start: ") + avErrorText(code),
        avErrorText(code)));
  }
  stream_ = api().avformat_new_stream(format_, nullptr);
  if (stream_ == nullptr ||
      api().avcodec_parameters_from_context(stream_->codecpar, codec_.get()) < 0) {
    return std::unexpected(mediaError(Code::encodingFailed, QStringLiteral("out of memory")));
  }
  // Only a request: avformat_write_header() may choose another time base, which is why encode()
  // rescales each packet.
  stream_->time_base = codec_->time_base;
  // frame_size is known only once the encoder is open. It can be 0 for an encoder that takes any
  // size, hence the minimum of 1; the FIFO grows when more is written.
  fifo_ = api().av_audio_fifo_alloc(codec_->sample_fmt, channels, std::max(1, codec_->frame_size));
  if (fifo_ == nullptr) {
    return std::unexpected(mediaError(Code::encodingFailed, QStringLiteral("out of memory")));
  }
  if (const int code = api().avformat_write_header(format_, nullptr); code < 0) {
    return writeError(code);
  }
  return {};
}

std::expected<void, MediaError> M4aWriter::encodeFromFifo(int samples) {
  // Each frame gets a new buffer, since the encoder may still hold a reference to the previous
  // one.
  api().av_frame_unref(frame_.get());
  frame_->nb_samples = samples;
  frame_->format = codec_->sample_fmt;
  frame_->sample_rate = codec_->sample_rate;
  api().av_channel_layout_copy(&frame_->ch_layout, &codec_->ch_layout);
  if (api().av_frame_get_buffer(frame_.get(), 0) < 0 ||
      api().av_audio_fifo_read(fifo_, reinterpret_cast<void**>(frame_->data), samples) < samples) {
    return std::unexpected(mediaError(Code::encodingFailed, QStringLiteral("out of memory")));
  }
  // The time base is 1/rate, so timestamps count samples: full frames of 1024 get 0, 1024, 2048.
  frame_->pts = nextPts_;
  nextPts_ += samples;
  return encode(frame_.get());
}

std::expected<void, MediaError> M4aWriter::encode(const AVFrame* frame) {
  if (const int code = api().avcodec_send_frame(codec_.get(), frame); code < 0) {
    return std::unexpected(mediaError(Code::encodingFailed,
                                      QStringLiteral("AAC encoding failed: ") + avErrorText(code),
                                      avErrorText(code)));
  }
  for (;;) {
    const int code = api().avcodec_receive_packet(codec_.get(), packet_.get());
    // EAGAIN means that the encoder wants another frame first; EOF comes once it is drained after
    // the null frame.
    if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return {};
    if (code < 0) {
      return std::unexpected(mediaError(Code::encodingFailed,
                                        QStringLiteral("AAC encoding failed: ") + avErrorText(code),
                                        avErrorText(code)));
    }
    api().av_packet_rescale_ts(packet_.get(), codec_->time_base, stream_->time_base);
    packet_->stream_index = stream_->index;
    // This call takes over the packet's data and leaves the packet blank, so it can be reused
    // without an unref.
    if (const int written = api().av_interleaved_write_frame(format_, packet_.get()); written < 0) {
      return writeError(written);
    }
  }
}

}  // namespace orvane::platform::ffmpeg
