/*
 * Declares the converter between a decoder's frames and a consumer that wants one fixed layout,
 * sample format and rate. Callers pass frames to convert() in playing order and call flush() once
 * after the last, since the converter can hold samples back. An error from the sink is returned to
 * the caller.
 */
#pragma once

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <cstdint>
#include <expected>
#include <functional>

#include "platform/media/media_error.h"

namespace orvane::platform::ffmpeg {

// Converts decoded frames into one output format; follows changes of the input format.
class Resampler {
 public:
  using Sink =
      std::function<std::expected<void, MediaError>(const std::uint8_t* const* data, int samples)>;

  Resampler(const AVChannelLayout& layout, AVSampleFormat format, int rate);
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;
  ~Resampler();

  // `offset` and `count` are in samples per channel and have to lie within the frame; they are not
  // checked.
  std::expected<void, MediaError> convert(const AVFrame& frame, int offset, int count,
                                          const Sink& sink);

  // Hands on what the converter still holds.
  std::expected<void, MediaError> flush(const Sink& sink);

 private:
  std::expected<void, MediaError> start(const AVChannelLayout& layout, AVSampleFormat format,
                                        int rate);
  std::expected<void, MediaError> run(const std::uint8_t* const* input, int count,
                                      const Sink& sink);
  void releaseBuffer();

  AVChannelLayout outLayout_{};
  AVSampleFormat outFormat_;
  int outRate_;
  AVChannelLayout inLayout_{};
  AVSampleFormat inFormat_ = AV_SAMPLE_FMT_NONE;
  int inRate_ = 0;
  SwrContext* swr_ = nullptr;
  std::uint8_t** buffer_ = nullptr;
  // In samples per channel; zero whenever buffer_ is null.
  int bufferCapacity_ = 0;
};

}  // namespace orvane::platform::ffmpeg
