/*
 * Reads and cuts media files by pushing decoded frames down a chain: MediaInput::decode() calls a
 * lambda, which feeds the Resampler, whose sink either collects samples in memory or writes them
 * to an M4aWriter. An error from any link ends the work and becomes the result of the call. The
 * Resampler has to be flushed after decoding, and an export has to end with finish(), in that
 * order. The blocking functions hold the logic; the coroutines only run them on the pool.
 */
#include "platform/media/ffmpeg_media_service.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/media/ffmpeg_m4a_writer.h"
#include "platform/media/ffmpeg_media_input.h"
#include "platform/media/ffmpeg_resampler.h"
#include "platform/media/ffmpeg_support.h"

namespace orvane::platform {

namespace {

using Code = MediaError::Code;
using ffmpeg::cancelledError;
using ffmpeg::M4aWriter;
using ffmpeg::mediaError;
using ffmpeg::MediaInput;
using ffmpeg::Resampler;

}  // namespace

FfmpegMediaService::FfmpegMediaService(BackgroundPool& pool) : pool_(pool) {}

std::expected<double, MediaError> FfmpegMediaService::durationNow(const QString& path) {
  auto input = MediaInput::open(path);
  if (!input) return std::unexpected(input.error());
  // NaN counts as success here, so callers have to test for it themselves.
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
    // One channel in a packed 16-bit format means a single plane, so data[0] holds `samples`
    // consecutive values.
    const auto* first = reinterpret_cast<const std::int16_t*>(data[0]);
    audio.samples.insert(audio.samples.end(), first, first + samples);
    return {};
  };
  auto decoded = (*input)->decode(0, std::numeric_limits<double>::infinity(), cancellation,
                                  [&](const AVFrame& frame, int offset, int count) {
                                    return resampler.convert(frame, offset, count, collect);
                                  });
  if (!decoded) return std::unexpected(decoded.error());
  // The resampler may still hold the last few samples; without the flush the end of the audio
  // would be missing.
  if (auto flushed = resampler.flush(collect); !flushed) return std::unexpected(flushed.error());
  return audio;
}

std::expected<void, MediaError> FfmpegMediaService::exportAudioNow(
    const QString& source, double start, double duration, const QString& destination,
    const CancellationToken& cancellation) {
  // !(duration > 0) refuses NaN as well as zero and negative lengths, which duration <= 0 would
  // not. An infinite duration passes and means up to the end of the track.
  if (!std::isfinite(start) || start < 0 || !(duration > 0)) {
    return std::unexpected(
        mediaError(Code::invalidData, QStringLiteral("the stretch to export is empty")));
  }
  // The source is opened and checked before the writer is created, so an unreadable source fails
  // without touching the destination.
  auto input = MediaInput::open(source);
  if (!input) return std::unexpected(input.error());
  if (auto opened = (*input)->openAudio(); !opened) return std::unexpected(opened.error());
  const AVCodecContext& decoder = (*input)->codec();
  if (decoder.sample_rate <= 0) {
    return std::unexpected(
        mediaError(Code::invalidData, source + QStringLiteral(": the audio has no sample rate")));
  }
  // One channel stays one, six become two, and a count of zero is taken as one.
  const int channels = std::clamp(decoder.ch_layout.nb_channels, 1, 2);
  auto writer =
      M4aWriter::create(destination, channels, M4aWriter::encodedRate(decoder.sample_rate));
  if (!writer) return std::unexpected(writer.error());
  // The resampler aims at the encoder's own layout, format and rate, so its output can go to
  // write() unchanged.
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
  // A cancellation that arrives after decode() made its last check is caught here, before finish()
  // completes the file.
  if (cancellation.isCancelled()) return std::unexpected(cancelledError());
  return (*writer)->finish();
}

QCoro::Task<std::expected<double, MediaError>> FfmpegMediaService::duration(QString path) {
  // The lambda owns a copy of the path because it runs on another thread.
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
