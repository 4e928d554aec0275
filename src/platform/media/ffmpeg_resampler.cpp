/*
 * Runs decoded audio through libswresample. convert() compares each frame's format with the one
 * the converter was set up for, sets it up anew through start() when they differ, and passes the
 * wanted part of the frame to run(). run() converts into a buffer that is reused from call to
 * call, so a sink has to use or copy the samples before it returns. flush() is the same run()
 * without input.
 */
#include "platform/media/ffmpeg_resampler.h"

extern "C" {
#include <libavutil/mem.h>
}

#include <algorithm>
#include <vector>

#include "platform/media/ffmpeg_support.h"

namespace orvane::platform::ffmpeg {

namespace {

using Code = MediaError::Code;

// The frame's channel layout; the default one for its channel count when it names none.
AVChannelLayout frameLayout(const AVFrame& frame) {
  // The caller owns the returned layout and has to uninit it. A channel count of zero or less is
  // taken as mono.
  AVChannelLayout layout{};
  if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame.ch_layout.nb_channels <= 0) {
    api().av_channel_layout_default(&layout, std::max(1, frame.ch_layout.nb_channels));
  } else {
    api().av_channel_layout_copy(&layout, &frame.ch_layout);
  }
  return layout;
}

}  // namespace

Resampler::Resampler(const AVChannelLayout& layout, AVSampleFormat format, int rate)
    : outFormat_(format), outRate_(rate) {
  api().av_channel_layout_copy(&outLayout_, &layout);
}

Resampler::~Resampler() {
  api().swr_free(&swr_);
  releaseBuffer();
  api().av_channel_layout_uninit(&outLayout_);
  api().av_channel_layout_uninit(&inLayout_);
}

std::expected<void, MediaError> Resampler::convert(const AVFrame& frame, int offset, int count,
                                                   const Sink& sink) {
  AVChannelLayout layout = frameLayout(frame);
  const auto format = static_cast<AVSampleFormat>(frame.format);
  if (swr_ == nullptr || api().av_channel_layout_compare(&layout, &inLayout_) != 0 ||
      format != inFormat_ || frame.sample_rate != inRate_) {
    if (swr_ != nullptr) {
      // start() frees the old converter, so the samples it still holds have to go to the sink
      // first or they would be lost at the change of format.
      if (auto flushed = flush(sink); !flushed) {
        api().av_channel_layout_uninit(&layout);
        return flushed;
      }
    }
    // start() keeps its own copy of the layout, so the local one can be released before the result
    // is looked at.
    auto made = start(layout, format, frame.sample_rate);
    api().av_channel_layout_uninit(&layout);
    if (!made) return made;
  } else {
    api().av_channel_layout_uninit(&layout);
  }
  const int bytes = api().av_get_bytes_per_sample(format);
  const int channels = inLayout_.nb_channels;
  std::vector<const std::uint8_t*> input;
  if (api().av_sample_fmt_is_planar(format) != 0) {
    // Planar audio has one pointer per channel, each moved by the offset: 100 samples of float are
    // 400 bytes. extended_data is used because data has room for only eight planes.
    for (int c = 0; c < channels; ++c) input.push_back(frame.extended_data[c] + offset * bytes);
  } else {
    // Packed audio interleaves the channels in one plane, so the offset counts them too: 100
    // samples of 16-bit stereo are 400 bytes.
    input.push_back(frame.extended_data[0] + offset * bytes * channels);
  }
  return run(input.data(), count, sink);
}

std::expected<void, MediaError> Resampler::flush(const Sink& sink) {
  if (swr_ == nullptr) return {};
  // Null input with a count of zero makes swr_convert() drain what it has buffered.
  return run(nullptr, 0, sink);
}

std::expected<void, MediaError> Resampler::start(const AVChannelLayout& layout,
                                                 AVSampleFormat format, int rate) {
  api().swr_free(&swr_);
  api().av_channel_layout_uninit(&inLayout_);
  api().av_channel_layout_copy(&inLayout_, &layout);
  inFormat_ = format;
  inRate_ = rate;
  if (api().swr_alloc_set_opts2(&swr_, &outLayout_, outFormat_, outRate_, &inLayout_, inFormat_,
                                inRate_, 0, nullptr) < 0 ||
      api().swr_init(swr_) < 0) {
    // With swr_ null again, the next convert() retries the setup even for the same format, and
    // flush() has nothing to do.
    api().swr_free(&swr_);
    return std::unexpected(
        mediaError(Code::invalidData, QStringLiteral("the audio format cannot be converted")));
  }
  return {};
}

std::expected<void, MediaError> Resampler::run(const std::uint8_t* const* input, int count,
                                               const Sink& sink) {
  // An upper bound per channel that includes samples buffered earlier, so the output can exceed
  // what `count` alone would give.
  const int capacity = api().swr_get_out_samples(swr_, count);
  if (capacity < 0) {
    return std::unexpected(
        mediaError(Code::invalidData, QStringLiteral("the audio cannot be converted")));
  }
  if (capacity == 0) return {};
  // The buffer only grows: after 1024 samples a call for 900 reuses it, one for 2048 replaces it.
  // The old content was already handed on.
  if (capacity > bufferCapacity_) {
    releaseBuffer();
    if (api().av_samples_alloc_array_and_samples(&buffer_, nullptr, outLayout_.nb_channels,
                                                 capacity, outFormat_, 0) < 0) {
      buffer_ = nullptr;
      return std::unexpected(mediaError(Code::invalidData, QStringLiteral("out of memory")));
    }
    bufferCapacity_ = capacity;
  }
  const int converted =
      api().swr_convert(swr_, buffer_, capacity, const_cast<const std::uint8_t**>(input), count);
  if (converted < 0) {
    return std::unexpected(
        mediaError(Code::invalidData,
                   QStringLiteral("the audio cannot be converted: ") + avErrorText(converted),
                   avErrorText(converted)));
  }
  // Not an error: the converter may keep all of a short input for later. Sinks are never called
  // with zero samples.
  if (converted == 0) return {};
  return sink(buffer_, converted);
}

void Resampler::releaseBuffer() {
  if (buffer_ != nullptr) {
    // The samples are one block reached through the pointer array, so they have to be freed before
    // the array itself.
    api().av_freep(&buffer_[0]);
    api().av_freep(&buffer_);
  }
  bufferCapacity_ = 0;
}

}  // namespace orvane::platform::ffmpeg
