/*
 * Reads a media file through FileIo and hands the decoded audio between two times to a sink.
 * open() probes the container and its streams, openAudio() picks one audio track and opens its
 * decoder, and decode() needs both to have succeeded. decode() seeks to a little before the cut,
 * feeds packets to the decoder and trims each frame to the wanted samples. Times are in seconds
 * from the start of the media, whatever timestamp the file itself begins with.
 */
#include "platform/media/ffmpeg_media_input.h"

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace orvane::platform::ffmpeg {

namespace {

using Code = MediaError::Code;

// Containers that hold their own media. Playlists and lists of other files (hls, concat, …)
// are left out: a file chosen for import must not make us read other files or the network.
constexpr const char* kReadableContainers =
    "mov,mp3,wav,aac,aiff,caf,flac,ogg,mpeg,mpegts,matroska,asf,avi,w64,amr,amrnb,amrwb,au,"
    "ac3,eac3,dts,truehd,wv,ape,tta,mpc,mpc8,flv";
// A cut is decoded from this far before it, so that the decoder has settled when it reaches it.
constexpr double kPreRollSeconds = 0.5;

// Failures of the data are the file's fault; an errno-style code is a failure to read it.
Code classifyReadError(int code) {
  // FFmpeg's own codes are negated four-letter tags, far below -4096, while errno codes are small:
  // AVERROR_INVALIDDATA is -1094995529 and gives invalidData, AVERROR(EIO) is -5 on Linux and
  // gives unreadable. EINVAL is the exception, counted as bad data.
  return code <= -4096 || code == AVERROR(EINVAL) ? Code::invalidData : Code::unreadable;
}

}  // namespace

MediaInput::MediaInput(std::unique_ptr<FileIo> io) : io_(std::move(io)) {}

// The body runs before io_ is destroyed, so the demuxer is closed while its I/O context still
// exists.
MediaInput::~MediaInput() { api().avformat_close_input(&format_); }

std::expected<std::unique_ptr<MediaInput>, MediaError> MediaInput::open(const QString& path) {
  if (auto opened = openLibraries(); !opened) return std::unexpected(opened.error());
  auto io = FileIo::openForReading(path);
  if (!io) return std::unexpected(io.error());
  std::unique_ptr<MediaInput> input(new MediaInput(std::move(*io)));
  AVFormatContext* format = api().avformat_alloc_context();
  if (format == nullptr) {
    return std::unexpected(mediaError(Code::unreadable, QStringLiteral("out of memory")));
  }
  // Set before the open, so that FFmpeg reads through FileIo instead of opening the path; the flag
  // keeps it from closing a context that io_ owns.
  format->pb = input->io_->context();
  format->flags |= AVFMT_FLAG_CUSTOM_IO;
  AVDictionary* options = nullptr;
  api().av_dict_set(&options, "format_whitelist", kReadableContainers, 0);
  // The name only helps to tell raw formats apart by their extension; nothing opens it.
  const QByteArray name = QFile::encodeName(path);
  int code = api().avformat_open_input(&format, name.constData(), nullptr, &options);
  // Options that were not used stay in the dictionary, so it is freed on success and on failure
  // alike.
  api().av_dict_free(&options);
  if (code < 0) {  // the context is freed already
    return std::unexpected(mediaError(
        classifyReadError(code),
        path + QStringLiteral(": not readable as media: ") + avErrorText(code), avErrorText(code)));
  }
  // From here on the input owns the context, and an early return closes it through the destructor.
  input->format_ = format;
  // Some containers say too little in their headers, so this reads ahead and may decode a little
  // to learn the streams' parameters. The packets it reads are kept for av_read_frame().
  code = api().avformat_find_stream_info(format, nullptr);
  if (code < 0) {
    return std::unexpected(
        mediaError(classifyReadError(code),
                   path + QStringLiteral(": its streams cannot be read: ") + avErrorText(code),
                   avErrorText(code)));
  }
  input->path_ = path;
  return input;
}

// AV_TIME_BASE is 1000000, so 90500000 gives 90.5 seconds. An unknown duration is NaN, which
// callers must test for, since comparisons with it are false.
double MediaInput::duration() const {
  if (format_->duration == AV_NOPTS_VALUE) return std::numeric_limits<double>::quiet_NaN();
  return static_cast<double>(format_->duration) / AV_TIME_BASE;
}

std::expected<void, MediaError> MediaInput::openAudio() {
  const AVCodec* decoder = nullptr;
  const int index = api().av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (index == AVERROR_STREAM_NOT_FOUND) {
    return std::unexpected(
        mediaError(Code::noAudio, path_ + QStringLiteral(": the file has no audio track")));
  }
  // Here there is an audio track, but no decoder for it, which is a different answer from noAudio.
  if (index < 0 || decoder == nullptr) {
    return std::unexpected(mediaError(
        Code::invalidData, path_ + QStringLiteral(": its audio cannot be decoded here")));
  }
  // Lets the demuxer skip the other streams, such as video. decode() still checks each packet's
  // stream.
  for (unsigned i = 0; i < format_->nb_streams; ++i) {
    format_->streams[i]->discard = static_cast<int>(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
  }
  stream_ = format_->streams[index];
  codec_.reset(api().avcodec_alloc_context3(decoder));
  if (!codec_ || api().avcodec_parameters_to_context(codec_.get(), stream_->codecpar) < 0) {
    return std::unexpected(mediaError(Code::invalidData, QStringLiteral("out of memory")));
  }
  // The decoder needs the unit of the packets' timestamps to correct them when it drops padding
  // samples.
  codec_->pkt_timebase = stream_->time_base;
  if (const int code = api().avcodec_open2(codec_.get(), decoder, nullptr); code < 0) {
    return std::unexpected(
        mediaError(Code::invalidData,
                   path_ + QStringLiteral(": the audio decoder cannot start: ") + avErrorText(code),
                   avErrorText(code)));
  }
  return {};
}

// The sink gets a frame, the first wanted sample in it and a sample count. An infinite end means
// up to the end of the audio. Cancellation is checked once per packet.
std::expected<void, MediaError> MediaInput::decode(double start, double end,
                                                   const CancellationToken& cancellation,
                                                   const FrameSink& sink) {
  // Some files start at a timestamp other than 0; origin is added for the seek and taken off the
  // frames' times.
  const double origin = format_->start_time == AV_NOPTS_VALUE
                            ? 0.0
                            : static_cast<double>(format_->start_time) / AV_TIME_BASE;
  if (start > 0) {
    const double from = origin + std::max(0.0, start - kPreRollSeconds);
    const auto target = static_cast<std::int64_t>(std::llround(from * AV_TIME_BASE));
    // When the file cannot seek, everything before the cut is decoded and dropped.
    if (api().avformat_seek_file(format_, -1, std::numeric_limits<std::int64_t>::min(), target,
                                 target, 0) >= 0) {
      // The decoder must forget what it held from the old position, or it would mix into the audio
      // after the seek.
      api().avcodec_flush_buffers(codec_.get());
    }
  }
  PacketPtr packet(api().av_packet_alloc());
  FramePtr frame(api().av_frame_alloc());
  if (!packet || !frame) {
    return std::unexpected(mediaError(Code::invalidData, QStringLiteral("out of memory")));
  }
  const double timeBase = av_q2d(stream_->time_base);
  std::int64_t nextSample = 0;  // where a frame without a timestamp begins
  bool flushing = false;
  for (;;) {
    if (cancellation.isCancelled()) return std::unexpected(cancelledError());
    if (!flushing) {
      const int read = api().av_read_frame(format_, packet.get());
      if (read == AVERROR(EAGAIN)) continue;
      if (read < 0) {
        // Damaged data ends the audio where it stands, as players do; a failing disk does not.
        if (read != AVERROR_EOF && classifyReadError(read) == Code::unreadable) {
          return std::unexpected(mediaError(Code::unreadable,
                                            path_ + QStringLiteral(": ") + avErrorText(read),
                                            avErrorText(read)));
        }
        flushing = true;
        // A null packet tells the decoder that the input has ended; it then gives out its last
        // frames and AVERROR_EOF, which ends the loop below.
        api().avcodec_send_packet(codec_.get(), nullptr);
      } else {
        const bool ours = packet->stream_index == stream_->index;
        const int sent = ours ? api().avcodec_send_packet(codec_.get(), packet.get()) : 0;
        api().av_packet_unref(packet.get());
        // A damaged packet is passed over, and decoding goes on with the next one.
        if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN)) {
          return std::unexpected(mediaError(Code::invalidData,
                                            path_ + QStringLiteral(": ") + avErrorText(sent),
                                            avErrorText(sent)));
        }
        if (!ours) continue;
      }
    }
    // One packet can yield several frames or none, so the decoder is emptied before the next
    // packet is sent.
    for (;;) {
      const int received = api().avcodec_receive_frame(codec_.get(), frame.get());
      if (received == AVERROR(EAGAIN)) break;
      if (received == AVERROR_EOF) return {};
      if (received == AVERROR_INVALIDDATA) continue;  // one damaged frame: skip it
      if (received < 0) {
        return std::unexpected(mediaError(Code::invalidData,
                                          path_ + QStringLiteral(": ") + avErrorText(received),
                                          avErrorText(received)));
      }
      const int rate = frame->sample_rate;
      const int count = frame->nb_samples;
      if (rate <= 0 || count <= 0) {
        api().av_frame_unref(frame.get());
        continue;
      }
      std::int64_t first = nextSample;
      if (frame->best_effort_timestamp != AV_NOPTS_VALUE) {
        // Turns the timestamp into a sample position from the origin: 2500 in units of 1/1000
        // second, with origin 0.5 and rate 16000, gives (2.5 - 0.5) * 16000 = 32000.
        first = std::llround(
            (static_cast<double>(frame->best_effort_timestamp) * timeBase - origin) * rate);
      }
      nextSample = first + count;
      const double cutFrom = std::max(0.0, start) * rate;
      const double cutTo = end * rate;
      // Frames come in playing order, so once one starts at or after the end of the cut, the work
      // is done.
      if (static_cast<double>(first) >= cutTo) {
        api().av_frame_unref(frame.get());
        return {};
      }
      // For a cut from 1 to 2 seconds at 16000 Hz, a frame of 1024 samples that starts at 15500
      // ends at 16524. low is 16000 and high 16524, so the sink gets offset 500 and 524 samples.
      const std::int64_t low =
          std::max<std::int64_t>(first, static_cast<std::int64_t>(std::llround(cutFrom)));
      const std::int64_t high =
          std::isfinite(cutTo)
              ? std::min<std::int64_t>(nextSample, static_cast<std::int64_t>(std::llround(cutTo)))
              : nextSample;
      // Frames wholly before the cut, the pre-roll among them, have high at or below low and are
      // dropped.
      if (high > low) {
        // The frame is released right after the call, so the sink must copy what it wants to keep.
        // An error from it stops the decoding and goes to the caller.
        auto taken = sink(*frame, static_cast<int>(low - first), static_cast<int>(high - low));
        if (!taken) {
          api().av_frame_unref(frame.get());
          return taken;
        }
      }
      api().av_frame_unref(frame.get());
    }
  }
}

}  // namespace orvane::platform::ffmpeg
