/*
 * Turns captured audio into timed analyzer inputs, by a direct copy or through a converter that
 * may hold some audio back. Both ways share one running clock, which gives each input its start
 * and advances by the audio taken in. Before the format changes, and at the end, the converter is
 * flushed so that its rest comes ahead of newer audio. A failure or finish() closes the adapter
 * for good, and later buffers then give an empty result.
 */
#include "speech/analyzer_input_adapter.h"

#include <cmath>
#include <limits>

namespace orvane {

using platform::AnalyzerInput;
using platform::MediaTime;

namespace {

constexpr double kAnalyzerSampleRate = platform::PcmBuffer::kSampleRate;

}  // namespace

// For example, 1600 frames at 16000 give exactly 1600/16000 s. A rate with a fraction, or one too
// large for the 32-bit time scale, goes through seconds instead.
MediaTime AnalyzerInputAdapter::duration(std::int64_t frames, double sampleRate) {
  if (sampleRate == std::floor(sampleRate) && sampleRate >= 1 &&
      sampleRate <= std::numeric_limits<std::int32_t>::max()) {
    return MediaTime::make(frames, static_cast<std::int32_t>(sampleRate));
  }
  return MediaTime::fromSeconds(static_cast<double>(frames) / sampleRate);
}

MediaTime AnalyzerInputAdapter::elapsedInputTime() const {
  std::lock_guard lock(lock_);
  return elapsedInputTime_;
}

// The caller holds lock_; it is not recursive, so it must not be taken again here. The format is
// cleared with the converter, which makes the next converted buffer create a new one.
std::vector<AnalyzerInput> AnalyzerInputAdapter::flushConverter() {
  std::vector<AnalyzerInput> flushed;
  if (converter_) flushed = converter_->flush();
  converter_.reset();
  converterInputFormat_.reset();
  return flushed;
}

std::expected<std::vector<AnalyzerInput>, AnalyzerInputAdapterError> AnalyzerInputAdapter::adapt(
    const platform::AudioSampleBuffer& buffer, const PcmBufferMaker& makePcmBuffer) {
  std::lock_guard lock(lock_);
  if (isFinished_) return std::vector<AnalyzerInput>{};
  if (buffer.samples.empty()) return std::vector<AnalyzerInput>{};

  const auto fail = [this](AnalyzerInputAdapterError::Kind kind) {
    isFinished_ = true;
    converter_.reset();
    converterInputFormat_.reset();
    return std::unexpected(AnalyzerInputAdapterError{kind});
  };

  const double rate = buffer.sampleRate;
  // The finite test is needed for NaN, which would pass the comparison with zero.
  if (!std::isfinite(rate) || rate <= 0 || buffer.channelCount < 1) {
    return fail(AnalyzerInputAdapterError::Kind::invalidFormat);
  }

  if (rate == kAnalyzerSampleRate && buffer.channelCount == 1) {
    std::vector<AnalyzerInput> inputs = flushConverter();
    std::shared_ptr<const platform::PcmBuffer> pcm = makePcmBuffer(buffer);
    // Without a copy the clock stays where it is, but the flushed inputs are still handed over.
    if (!pcm) return inputs;
    inputs.push_back(AnalyzerInput{.buffer = pcm, .bufferStartTime = elapsedInputTime_});
    elapsedInputTime_ = elapsedInputTime_ + duration(pcm->frameLength(), kAnalyzerSampleRate);
    return inputs;
  }

  const std::int64_t frames = buffer.frameCount();
  // Samples must fill whole frames: 19 samples in two channels leave one over and are refused.
  if (frames < 1 || frames > std::numeric_limits<std::int32_t>::max() ||
      buffer.samples.size() % static_cast<std::size_t>(buffer.channelCount) != 0) {
    return fail(AnalyzerInputAdapterError::Kind::invalidBuffer);
  }

  std::vector<AnalyzerInput> inputs;
  const platform::AudioFormat format = buffer.format();
  if (!converterInputFormat_ || *converterInputFormat_ != format) {
    inputs = flushConverter();
    auto made = platform::AnalyzerInputConverter::create(format);
    if (!made) return fail(AnalyzerInputAdapterError::Kind::conversionFailed);
    converter_ = std::move(*made);
    converterInputFormat_ = format;
  }
  // The clock expressed in frames of the input rate: 0.1 s at 48000 is 4800. The bound keeps the
  // cast within 64 bits.
  const double sampleTime = std::round(elapsedInputTime_.seconds() * rate);
  if (!std::isfinite(sampleTime) || std::abs(sampleTime) >= 9.0e18) {
    return fail(AnalyzerInputAdapterError::Kind::invalidBuffer);
  }
  for (AnalyzerInput& input : converter_->convert(buffer, static_cast<std::int64_t>(sampleTime))) {
    inputs.push_back(std::move(input));
  }
  // Counts the frames taken in, not those given out, since the converter may still hold some.
  elapsedInputTime_ = elapsedInputTime_ + duration(frames, rate);
  return inputs;
}

std::vector<AnalyzerInput> AnalyzerInputAdapter::finish() {
  std::lock_guard lock(lock_);
  if (isFinished_) return {};
  isFinished_ = true;
  return flushConverter();
}

}  // namespace orvane
