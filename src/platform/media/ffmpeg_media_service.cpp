#include "platform/media/ffmpeg_media_service.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace orvane::platform {

namespace {

using Code = MediaError::Code;

// Containers that hold their own media. Playlists and lists of other files (hls, concat, …)
// are left out: a file chosen for import must not make us read other files or the network.
constexpr const char* kReadableContainers =
    "mov,mp3,wav,aac,aiff,caf,flac,ogg,mpeg,mpegts,matroska,asf,avi,w64,amr,amrnb,amrwb,au,"
    "ac3,eac3,dts,truehd,wv,ape,tta,mpc,mpc8,flv";
constexpr int kIoBufferSize = 64 * 1024;
// A cut is decoded from this far before it, so that the decoder has settled when it reaches it.
constexpr double kPreRollSeconds = 0.5;
constexpr std::int64_t kEncodedBitsPerChannel = 64000;

void quietLibraries() {
  static std::once_flag once;
  // Failures reach the caller as MediaError; the libraries' own chatter would only go to stderr.
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

QString avErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return QString::fromUtf8(text);
}

MediaError mediaError(Code code, const QString& detail) { return MediaError{code, detail}; }

MediaError cancelledError() {
  return mediaError(Code::cancelled, QStringLiteral("the media work was cancelled"));
}

// Failures of the data are the file's fault; an errno-style code is a failure to read it.
Code classifyReadError(int code) {
  return code <= -4096 || code == AVERROR(EINVAL) ? Code::invalidData : Code::unreadable;
}

// A file descriptor as FFmpeg's I/O.
class FileIo {
 public:
  FileIo(const FileIo&) = delete;
  FileIo& operator=(const FileIo&) = delete;
  ~FileIo() {
    if (context_ != nullptr) {
      av_freep(&context_->buffer);
      avio_context_free(&context_);
    }
    if (fd_ >= 0) ::close(fd_);
  }

  static std::expected<std::unique_ptr<FileIo>, MediaError> openForReading(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // Not blocking, so that a named pipe cannot hang the open; regular files only.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::unexpected(systemError(Code::unreadable, path));
    std::unique_ptr<FileIo> io(new FileIo(fd));
    struct stat status {};
    if (::fstat(fd, &status) != 0) return std::unexpected(systemError(Code::unreadable, path));
    if (!S_ISREG(status.st_mode)) {
      return std::unexpected(mediaError(Code::unreadable, path + QStringLiteral(": not a file")));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      return std::unexpected(systemError(Code::unreadable, path));
    }
    if (!io->allocate(false)) {
      return std::unexpected(mediaError(Code::unreadable, QStringLiteral("out of memory")));
    }
    return io;
  }

  // Only a file that this call creates.
  static std::expected<std::unique_ptr<FileIo>, MediaError> createForWriting(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return std::unexpected(systemError(Code::writeFailed, path));
    std::unique_ptr<FileIo> io(new FileIo(fd));
    if (!io->allocate(true)) {
      return std::unexpected(mediaError(Code::writeFailed, QStringLiteral("out of memory")));
    }
    return io;
  }

  AVIOContext* context() const { return context_; }

  bool close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0;
  }

 private:
  explicit FileIo(int fd) : fd_(fd) {}

  static MediaError systemError(Code code, const QString& path) {
    return mediaError(code, path + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno)));
  }

  bool allocate(bool writable) {
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    if (buffer == nullptr) return false;
    context_ = avio_alloc_context(buffer, kIoBufferSize, writable ? 1 : 0, this,
                                  writable ? nullptr : &FileIo::read,
                                  writable ? &FileIo::write : nullptr, &FileIo::seek);
    if (context_ == nullptr) {
      av_free(buffer);
      return false;
    }
    return true;
  }

  static int read(void* opaque, std::uint8_t* buffer, int size) {
    const int fd = static_cast<FileIo*>(opaque)->fd_;
    for (;;) {
      const ssize_t count = ::read(fd, buffer, static_cast<size_t>(size));
      if (count > 0) return static_cast<int>(count);
      if (count == 0) return AVERROR_EOF;
      if (errno != EINTR) return AVERROR(errno);
    }
  }

  static int write(void* opaque, std::uint8_t* buffer, int size) {
    const int fd = static_cast<FileIo*>(opaque)->fd_;
    for (int done = 0; done < size;) {
      const ssize_t count = ::write(fd, buffer + done, static_cast<size_t>(size - done));
      if (count < 0) {
        if (errno == EINTR) continue;
        return AVERROR(errno);
      }
      done += static_cast<int>(count);
    }
    return size;
  }

  static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
    const int fd = static_cast<FileIo*>(opaque)->fd_;
    if ((whence & AVSEEK_SIZE) != 0) {
      struct stat status {};
      return ::fstat(fd, &status) == 0 ? static_cast<std::int64_t>(status.st_size) : AVERROR(errno);
    }
    const off_t position = ::lseek(fd, offset, whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : static_cast<std::int64_t>(position);
  }

  int fd_ = -1;
  AVIOContext* context_ = nullptr;
};

struct FrameDeleter {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct CodecDeleter {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;

// An opened media file and, once asked for, the decoder of its audio track.
class MediaInput {
 public:
  MediaInput(const MediaInput&) = delete;
  MediaInput& operator=(const MediaInput&) = delete;
  ~MediaInput() { avformat_close_input(&format_); }

  static std::expected<std::unique_ptr<MediaInput>, MediaError> open(const QString& path) {
    quietLibraries();
    auto io = FileIo::openForReading(path);
    if (!io) return std::unexpected(io.error());
    std::unique_ptr<MediaInput> input(new MediaInput(std::move(*io)));
    AVFormatContext* format = avformat_alloc_context();
    if (format == nullptr) {
      return std::unexpected(mediaError(Code::unreadable, QStringLiteral("out of memory")));
    }
    format->pb = input->io_->context();
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kReadableContainers, 0);
    // The name only helps to tell raw formats apart by their extension; nothing opens it.
    const QByteArray name = QFile::encodeName(path);
    int code = avformat_open_input(&format, name.constData(), nullptr, &options);
    av_dict_free(&options);
    if (code < 0) {  // the context is freed already
      return std::unexpected(
          mediaError(classifyReadError(code),
                     path + QStringLiteral(": not readable as media: ") + avErrorText(code)));
    }
    input->format_ = format;
    code = avformat_find_stream_info(format, nullptr);
    if (code < 0) {
      return std::unexpected(
          mediaError(classifyReadError(code),
                     path + QStringLiteral(": its streams cannot be read: ") + avErrorText(code)));
    }
    input->path_ = path;
    return input;
  }

  // Seconds; NaN when the file states no duration.
  double duration() const {
    if (format_->duration == AV_NOPTS_VALUE) return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(format_->duration) / AV_TIME_BASE;
  }

  std::expected<void, MediaError> openAudio() {
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (index == AVERROR_STREAM_NOT_FOUND) {
      return std::unexpected(
          mediaError(Code::noAudio, path_ + QStringLiteral(": the file has no audio track")));
    }
    if (index < 0 || decoder == nullptr) {
      return std::unexpected(mediaError(
          Code::invalidData, path_ + QStringLiteral(": its audio cannot be decoded here")));
    }
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
      format_->streams[i]->discard =
          static_cast<int>(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
    stream_ = format_->streams[index];
    codec_.reset(avcodec_alloc_context3(decoder));
    if (!codec_ || avcodec_parameters_to_context(codec_.get(), stream_->codecpar) < 0) {
      return std::unexpected(mediaError(Code::invalidData, QStringLiteral("out of memory")));
    }
    codec_->pkt_timebase = stream_->time_base;
    if (const int code = avcodec_open2(codec_.get(), decoder, nullptr); code < 0) {
      return std::unexpected(mediaError(
          Code::invalidData,
          path_ + QStringLiteral(": the audio decoder cannot start: ") + avErrorText(code)));
    }
    return {};
  }

  const AVCodecContext& codec() const { return *codec_; }

  using FrameSink =
      std::function<std::expected<void, MediaError>(const AVFrame& frame, int offset, int count)>;

  // Decodes the audio track and hands `sink` the samples that lie within [start, end) seconds
  // of the file's timeline (`end` may be infinite): each frame with the offset and number of
  // its samples that count.
  std::expected<void, MediaError> decode(double start, double end,
                                         const CancellationToken& cancellation,
                                         const FrameSink& sink) {
    const double origin = format_->start_time == AV_NOPTS_VALUE
                              ? 0.0
                              : static_cast<double>(format_->start_time) / AV_TIME_BASE;
    if (start > 0) {
      const double from = origin + std::max(0.0, start - kPreRollSeconds);
      const auto target = static_cast<std::int64_t>(std::llround(from * AV_TIME_BASE));
      // When the file cannot seek, everything before the cut is decoded and dropped.
      if (avformat_seek_file(format_, -1, std::numeric_limits<std::int64_t>::min(), target, target,
                             0) >= 0) {
        avcodec_flush_buffers(codec_.get());
      }
    }
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    if (!packet || !frame) {
      return std::unexpected(mediaError(Code::invalidData, QStringLiteral("out of memory")));
    }
    const double timeBase = av_q2d(stream_->time_base);
    std::int64_t nextSample = 0;  // where a frame without a timestamp begins
    bool flushing = false;
    for (;;) {
      if (cancellation.isCancelled()) return std::unexpected(cancelledError());
      if (!flushing) {
        const int read = av_read_frame(format_, packet.get());
        if (read == AVERROR(EAGAIN)) continue;
        if (read < 0) {
          // Damaged data ends the audio where it stands, as players do; a failing disk does not.
          if (read != AVERROR_EOF && classifyReadError(read) == Code::unreadable) {
            return std::unexpected(
                mediaError(Code::unreadable, path_ + QStringLiteral(": ") + avErrorText(read)));
          }
          flushing = true;
          avcodec_send_packet(codec_.get(), nullptr);
        } else {
          const bool ours = packet->stream_index == stream_->index;
          const int sent = ours ? avcodec_send_packet(codec_.get(), packet.get()) : 0;
          av_packet_unref(packet.get());
          if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN)) {
            return std::unexpected(
                mediaError(Code::invalidData, path_ + QStringLiteral(": ") + avErrorText(sent)));
          }
          if (!ours) continue;
        }
      }
      for (;;) {
        const int received = avcodec_receive_frame(codec_.get(), frame.get());
        if (received == AVERROR(EAGAIN)) break;
        if (received == AVERROR_EOF) return {};
        if (received == AVERROR_INVALIDDATA) continue;  // one damaged frame: skip it
        if (received < 0) {
          return std::unexpected(
              mediaError(Code::invalidData, path_ + QStringLiteral(": ") + avErrorText(received)));
        }
        const int rate = frame->sample_rate;
        const int count = frame->nb_samples;
        if (rate <= 0 || count <= 0) {
          av_frame_unref(frame.get());
          continue;
        }
        std::int64_t first = nextSample;
        if (frame->best_effort_timestamp != AV_NOPTS_VALUE) {
          first = std::llround(
              (static_cast<double>(frame->best_effort_timestamp) * timeBase - origin) * rate);
        }
        nextSample = first + count;
        const double cutFrom = std::max(0.0, start) * rate;
        const double cutTo = end * rate;
        if (static_cast<double>(first) >= cutTo) {
          av_frame_unref(frame.get());
          return {};
        }
        const std::int64_t low =
            std::max<std::int64_t>(first, static_cast<std::int64_t>(std::llround(cutFrom)));
        const std::int64_t high =
            std::isfinite(cutTo)
                ? std::min<std::int64_t>(nextSample, static_cast<std::int64_t>(std::llround(cutTo)))
                : nextSample;
        if (high > low) {
          auto taken = sink(*frame, static_cast<int>(low - first), static_cast<int>(high - low));
          if (!taken) {
            av_frame_unref(frame.get());
            return taken;
          }
        }
        av_frame_unref(frame.get());
      }
    }
  }

 private:
  explicit MediaInput(std::unique_ptr<FileIo> io) : io_(std::move(io)) {}

  std::unique_ptr<FileIo> io_;  // outlives the format context that reads through it
  AVFormatContext* format_ = nullptr;
  AVStream* stream_ = nullptr;
  CodecPtr codec_;
  QString path_;
};

AVChannelLayout frameLayout(const AVFrame& frame) {
  AVChannelLayout layout{};
  if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame.ch_layout.nb_channels <= 0) {
    av_channel_layout_default(&layout, std::max(1, frame.ch_layout.nb_channels));
  } else {
    av_channel_layout_copy(&layout, &frame.ch_layout);
  }
  return layout;
}

// Converts decoded frames into one output format; follows changes of the input format.
class Resampler {
 public:
  using Sink =
      std::function<std::expected<void, MediaError>(const std::uint8_t* const* data, int samples)>;

  Resampler(const AVChannelLayout& layout, AVSampleFormat format, int rate)
      : outFormat_(format), outRate_(rate) {
    av_channel_layout_copy(&outLayout_, &layout);
  }
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;
  ~Resampler() {
    swr_free(&swr_);
    releaseBuffer();
    av_channel_layout_uninit(&outLayout_);
    av_channel_layout_uninit(&inLayout_);
  }

  std::expected<void, MediaError> convert(const AVFrame& frame, int offset, int count,
                                          const Sink& sink) {
    AVChannelLayout layout = frameLayout(frame);
    const auto format = static_cast<AVSampleFormat>(frame.format);
    if (swr_ == nullptr || av_channel_layout_compare(&layout, &inLayout_) != 0 ||
        format != inFormat_ || frame.sample_rate != inRate_) {
      if (swr_ != nullptr) {
        if (auto flushed = flush(sink); !flushed) {
          av_channel_layout_uninit(&layout);
          return flushed;
        }
      }
      auto made = start(layout, format, frame.sample_rate);
      av_channel_layout_uninit(&layout);
      if (!made) return made;
    } else {
      av_channel_layout_uninit(&layout);
    }
    const int bytes = av_get_bytes_per_sample(format);
    const int channels = inLayout_.nb_channels;
    std::vector<const std::uint8_t*> input;
    if (av_sample_fmt_is_planar(format) != 0) {
      for (int c = 0; c < channels; ++c) input.push_back(frame.extended_data[c] + offset * bytes);
    } else {
      input.push_back(frame.extended_data[0] + offset * bytes * channels);
    }
    return run(input.data(), count, sink);
  }

  // Hands on what the converter still holds.
  std::expected<void, MediaError> flush(const Sink& sink) {
    if (swr_ == nullptr) return {};
    return run(nullptr, 0, sink);
  }

 private:
  std::expected<void, MediaError> start(const AVChannelLayout& layout, AVSampleFormat format,
                                        int rate) {
    swr_free(&swr_);
    av_channel_layout_uninit(&inLayout_);
    av_channel_layout_copy(&inLayout_, &layout);
    inFormat_ = format;
    inRate_ = rate;
    if (swr_alloc_set_opts2(&swr_, &outLayout_, outFormat_, outRate_, &inLayout_, inFormat_,
                            inRate_, 0, nullptr) < 0 ||
        swr_init(swr_) < 0) {
      swr_free(&swr_);
      return std::unexpected(
          mediaError(Code::invalidData, QStringLiteral("the audio format cannot be converted")));
    }
    return {};
  }

  std::expected<void, MediaError> run(const std::uint8_t* const* input, int count,
                                      const Sink& sink) {
    const int capacity = swr_get_out_samples(swr_, count);
    if (capacity < 0) {
      return std::unexpected(
          mediaError(Code::invalidData, QStringLiteral("the audio cannot be converted")));
    }
    if (capacity == 0) return {};
    if (capacity > bufferCapacity_) {
      releaseBuffer();
      if (av_samples_alloc_array_and_samples(&buffer_, nullptr, outLayout_.nb_channels, capacity,
                                             outFormat_, 0) < 0) {
        buffer_ = nullptr;
        return std::unexpected(mediaError(Code::invalidData, QStringLiteral("out of memory")));
      }
      bufferCapacity_ = capacity;
    }
    const int converted =
        swr_convert(swr_, buffer_, capacity, const_cast<const std::uint8_t**>(input), count);
    if (converted < 0) {
      return std::unexpected(
          mediaError(Code::invalidData,
                     QStringLiteral("the audio cannot be converted: ") + avErrorText(converted)));
    }
    if (converted == 0) return {};
    return sink(buffer_, converted);
  }

  void releaseBuffer() {
    if (buffer_ != nullptr) {
      av_freep(&buffer_[0]);
      av_freep(&buffer_);
    }
    bufferCapacity_ = 0;
  }

  AVChannelLayout outLayout_{};
  AVSampleFormat outFormat_;
  int outRate_;
  AVChannelLayout inLayout_{};
  AVSampleFormat inFormat_ = AV_SAMPLE_FMT_NONE;
  int inRate_ = 0;
  SwrContext* swr_ = nullptr;
  std::uint8_t** buffer_ = nullptr;
  int bufferCapacity_ = 0;
};

// AAC in an MPEG-4 audio file, written through a file this writer creates; the file is removed
// again unless finish() succeeded.
class M4aWriter {
 public:
  M4aWriter(const M4aWriter&) = delete;
  M4aWriter& operator=(const M4aWriter&) = delete;
  ~M4aWriter() {
    av_audio_fifo_free(fifo_);
    if (format_ != nullptr) avformat_free_context(format_);
    io_.reset();
    if (!finished_) ::unlink(QFile::encodeName(path_).constData());
  }

  static std::expected<std::unique_ptr<M4aWriter>, MediaError> create(const QString& path,
                                                                      int channels, int rate) {
    quietLibraries();
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (encoder == nullptr) {
      return std::unexpected(
          mediaError(Code::encodingFailed, QStringLiteral("no AAC encoder is available")));
    }
    auto io = FileIo::createForWriting(path);
    if (!io) return std::unexpected(io.error());
    std::unique_ptr<M4aWriter> writer(new M4aWriter(path, std::move(*io)));
    if (auto made = writer->open(encoder, channels, rate); !made) {
      return std::unexpected(made.error());
    }
    return writer;
  }

  static int encodedRate(int sourceRate) {
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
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

  const AVCodecContext& codec() const { return *codec_; }

  std::expected<void, MediaError> write(const std::uint8_t* const* data, int samples) {
    if (av_audio_fifo_write(fifo_, reinterpret_cast<void**>(const_cast<std::uint8_t**>(data)),
                            samples) < samples) {
      return std::unexpected(mediaError(Code::encodingFailed, QStringLiteral("out of memory")));
    }
    while (av_audio_fifo_size(fifo_) >= codec_->frame_size) {
      if (auto sent = encodeFromFifo(codec_->frame_size); !sent) return sent;
    }
    return {};
  }

  std::expected<void, MediaError> finish() {
    if (const int rest = av_audio_fifo_size(fifo_); rest > 0) {
      if (auto sent = encodeFromFifo(rest); !sent) return sent;
    }
    if (auto drained = encode(nullptr); !drained) return drained;
    if (const int code = av_write_trailer(format_); code < 0) return writeError(code);
    avio_flush(format_->pb);
    if (format_->pb->error < 0) return writeError(format_->pb->error);
    if (!io_->close()) {
      return std::unexpected(
          mediaError(Code::writeFailed,
                     path_ + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno))));
    }
    finished_ = true;
    return {};
  }

 private:
  M4aWriter(QString path, std::unique_ptr<FileIo> io)
      : path_(std::move(path)), io_(std::move(io)) {}

  std::expected<void, MediaError> writeError(int code) const {
    return std::unexpected(
        mediaError(Code::writeFailed, path_ + QStringLiteral(": ") + avErrorText(code)));
  }

  std::expected<void, MediaError> open(const AVCodec* encoder, int channels, int rate) {
    if (avformat_alloc_output_context2(&format_, nullptr, "ipod", nullptr) < 0 ||
        format_ == nullptr) {
      return std::unexpected(
          mediaError(Code::encodingFailed, QStringLiteral("no MPEG-4 audio muxer is available")));
    }
    format_->pb = io_->context();
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    codec_.reset(avcodec_alloc_context3(encoder));
    frame_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    if (!codec_ || !frame_ || !packet_) {
      return std::unexpected(mediaError(Code::encodingFailed, QStringLiteral("out of memory")));
    }
    av_channel_layout_default(&codec_->ch_layout, channels);
    codec_->sample_rate = rate;
    codec_->sample_fmt =
        encoder->sample_fmts != nullptr ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    codec_->bit_rate = kEncodedBitsPerChannel * channels;
    codec_->time_base = AVRational{1, rate};
    if ((format_->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
      codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (const int code = avcodec_open2(codec_.get(), encoder, nullptr); code < 0) {
      return std::unexpected(
          mediaError(Code::encodingFailed,
                     QStringLiteral("the AAC encoder cannot start: ") + avErrorText(code)));
    }
    stream_ = avformat_new_stream(format_, nullptr);
    if (stream_ == nullptr ||
        avcodec_parameters_from_context(stream_->codecpar, codec_.get()) < 0) {
      return std::unexpected(mediaError(Code::encodingFailed, QStringLiteral("out of memory")));
    }
    stream_->time_base = codec_->time_base;
    fifo_ = av_audio_fifo_alloc(codec_->sample_fmt, channels, std::max(1, codec_->frame_size));
    if (fifo_ == nullptr) {
      return std::unexpected(mediaError(Code::encodingFailed, QStringLiteral("out of memory")));
    }
    if (const int code = avformat_write_header(format_, nullptr); code < 0) {
      return writeError(code);
    }
    return {};
  }

  std::expected<void, MediaError> encodeFromFifo(int samples) {
    av_frame_unref(frame_.get());
    frame_->nb_samples = samples;
    frame_->format = codec_->sample_fmt;
    frame_->sample_rate = codec_->sample_rate;
    av_channel_layout_copy(&frame_->ch_layout, &codec_->ch_layout);
    if (av_frame_get_buffer(frame_.get(), 0) < 0 ||
        av_audio_fifo_read(fifo_, reinterpret_cast<void**>(frame_->data), samples) < samples) {
      return std::unexpected(mediaError(Code::encodingFailed, QStringLiteral("out of memory")));
    }
    frame_->pts = nextPts_;
    nextPts_ += samples;
    return encode(frame_.get());
  }

  // Sends a frame (nothing: the end) and writes every packet the encoder gives back.
  std::expected<void, MediaError> encode(const AVFrame* frame) {
    if (const int code = avcodec_send_frame(codec_.get(), frame); code < 0) {
      return std::unexpected(mediaError(
          Code::encodingFailed, QStringLiteral("AAC encoding failed: ") + avErrorText(code)));
    }
    for (;;) {
      const int code = avcodec_receive_packet(codec_.get(), packet_.get());
      if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return {};
      if (code < 0) {
        return std::unexpected(mediaError(
            Code::encodingFailed, QStringLiteral("AAC encoding failed: ") + avErrorText(code)));
      }
      av_packet_rescale_ts(packet_.get(), codec_->time_base, stream_->time_base);
      packet_->stream_index = stream_->index;
      if (const int written = av_interleaved_write_frame(format_, packet_.get()); written < 0) {
        return writeError(written);
      }
    }
  }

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

}  // namespace

FfmpegMediaService::FfmpegMediaService(BackgroundPool& pool) : pool_(pool) {}

std::expected<double, MediaError> FfmpegMediaService::durationNow(const QString& path) {
  auto input = MediaInput::open(path);
  if (!input) return std::unexpected(input.error());
  return (*input)->duration();
}

std::expected<DecodedAudio, MediaError> FfmpegMediaService::decodeSpeechAudioNow(
    const QString& path, const CancellationToken& cancellation) {
  auto input = MediaInput::open(path);
  if (!input) return std::unexpected(input.error());
  if (auto opened = (*input)->openAudio(); !opened) return std::unexpected(opened.error());
  const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
  Resampler resampler(mono, AV_SAMPLE_FMT_S16, DecodedAudio::kSampleRate);
  DecodedAudio audio;
  auto collect = [&audio](const std::uint8_t* const* data,
                          int samples) -> std::expected<void, MediaError> {
    const auto* first = reinterpret_cast<const std::int16_t*>(data[0]);
    audio.samples.insert(audio.samples.end(), first, first + samples);
    return {};
  };
  auto decoded = (*input)->decode(0, std::numeric_limits<double>::infinity(), cancellation,
                                  [&](const AVFrame& frame, int offset, int count) {
                                    return resampler.convert(frame, offset, count, collect);
                                  });
  if (!decoded) return std::unexpected(decoded.error());
  if (auto flushed = resampler.flush(collect); !flushed) return std::unexpected(flushed.error());
  return audio;
}

std::expected<void, MediaError> FfmpegMediaService::exportAudioNow(
    const QString& source, double start, double duration, const QString& destination,
    const CancellationToken& cancellation) {
  if (!std::isfinite(start) || start < 0 || !(duration > 0)) {
    return std::unexpected(
        mediaError(Code::invalidData, QStringLiteral("the stretch to export is empty")));
  }
  auto input = MediaInput::open(source);
  if (!input) return std::unexpected(input.error());
  if (auto opened = (*input)->openAudio(); !opened) return std::unexpected(opened.error());
  const AVCodecContext& decoder = (*input)->codec();
  if (decoder.sample_rate <= 0) {
    return std::unexpected(
        mediaError(Code::invalidData, source + QStringLiteral(": the audio has no sample rate")));
  }
  const int channels = std::clamp(decoder.ch_layout.nb_channels, 1, 2);
  auto writer =
      M4aWriter::create(destination, channels, M4aWriter::encodedRate(decoder.sample_rate));
  if (!writer) return std::unexpected(writer.error());
  const AVCodecContext& encoder = (*writer)->codec();
  Resampler resampler(encoder.ch_layout, encoder.sample_fmt, encoder.sample_rate);
  auto put = [&writer](const std::uint8_t* const* data, int samples) {
    return (*writer)->write(data, samples);
  };
  auto decoded = (*input)->decode(start, start + duration, cancellation,
                                  [&](const AVFrame& frame, int offset, int count) {
                                    return resampler.convert(frame, offset, count, put);
                                  });
  if (!decoded) return std::unexpected(decoded.error());
  if (auto flushed = resampler.flush(put); !flushed) return std::unexpected(flushed.error());
  if (cancellation.isCancelled()) return std::unexpected(cancelledError());
  return (*writer)->finish();
}

QCoro::Task<std::expected<double, MediaError>> FfmpegMediaService::duration(QString path) {
  auto work = [path] { return durationNow(path); };
  co_return co_await runInBackground(pool_, std::move(work));
}

QCoro::Task<std::expected<DecodedAudio, MediaError>> FfmpegMediaService::decodeSpeechAudio(
    QString path, CancellationToken cancellation) {
  auto work = [path, cancellation] { return decodeSpeechAudioNow(path, cancellation); };
  co_return co_await runInBackground(pool_, std::move(work));
}

QCoro::Task<std::expected<void, MediaError>> FfmpegMediaService::exportAudio(
    QString source, double start, double duration, QString destination,
    CancellationToken cancellation) {
  auto work = [source, start, duration, destination, cancellation] {
    return exportAudioNow(source, start, duration, destination, cancellation);
  };
  co_return co_await runInBackground(pool_, std::move(work));
}

}  // namespace orvane::platform
