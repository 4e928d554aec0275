/*
 * Resamples by centring a windowed-sinc filter on the input position of each output frame.
 * convert() mixes its buffer down to mono in history_ and has produce() make the frames whose
 * whole filter span has arrived; flush() makes the rest and resets the state. Positions come from
 * frame counts kept across calls, so the samples do not depend on how the input is cut into
 * buffers. The first convert() fixes where the output count starts on the timeline.
 */
#include "platform/speech/analyzer_input_converter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane::platform {

namespace {

constexpr double kZeroCrossings = 16;  // per side of the filter, at its cutoff
constexpr int kTableResolution = 512;  // kernel values per input sample
// Puts the cutoff a little below half the output rate, to leave room for the filter's roll-off.
// For 48 kHz input it lies at 0.95 / 3 of 24 kHz, which is 7600 Hz.
constexpr double kDownsamplingBandwidth = 0.95;

// A single NaN or infinity in history_ would spoil every output frame whose filter covers it, so
// it is replaced before mixing. Finite samples beyond full scale pass through and are clamped at
// the end by pcm16FromFloat().
float sanitized(float sample) {
  if (std::isnan(sample)) return 0;
  if (std::isinf(sample)) return sample > 0 ? 1.0f : -1.0f;
  return sample;
}

}  // namespace

// A windowed-sinc low-pass, tabulated over its half width in input samples.
struct AnalyzerInputConverter::Kernel {
  double halfWidth = 0;
  std::vector<float> table;

  explicit Kernel(double cutoff) : halfWidth(kZeroCrossings / cutoff) {
    // The two extra entries lie at or past the half width and are zero, so interpolation runs out
    // smoothly to zero at the edge.
    const auto size = static_cast<std::size_t>(std::ceil(halfWidth * kTableResolution)) + 2;
    table.resize(size);
    for (std::size_t j = 0; j < size; ++j) {
      const double t = static_cast<double>(j) / kTableResolution;
      if (t >= halfWidth) {
        table[j] = 0;
        continue;
      }
      const double x = cutoff * t;
      const double sinc = x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
      const double u = t / halfWidth;
      // This Blackman window is 1 at the centre and 0.42 - 0.5 + 0.08 = 0 at the edge, which damps
      // the ripple a plain cut of the sinc would cause.
      const double window =
          0.42 + 0.5 * std::cos(std::numbers::pi * u) + 0.08 * std::cos(2 * std::numbers::pi * u);
      // A lower cutoff widens the kernel over more input samples; the factor keeps the sum of the
      // weights near 1 and so the level unchanged.
      table[j] = static_cast<float>(cutoff * sinc * window);
    }
  }

  float at(double distance) const {
    const double position = std::abs(distance) * kTableResolution;
    const auto index = static_cast<std::size_t>(position);
    if (index + 1 >= table.size()) return 0;
    const double fraction = position - static_cast<double>(index);
    return static_cast<float>(table[index] + (table[index + 1] - table[index]) * fraction);
  }
};

std::expected<std::unique_ptr<AnalyzerInputConverter>, SpeechPlatformError>
AnalyzerInputConverter::create(const AudioFormat& inputFormat) {
  const double rate = inputFormat.sampleRate;
  // NaN compares false with both limits, so only isfinite() catches it.
  if (!std::isfinite(rate) || rate < kMinimumSampleRate || rate > kMaximumSampleRate ||
      inputFormat.channelCount < 1) {
    return std::unexpected(SpeechPlatformError{
        .code = SpeechPlatformError::Code::analysisFailed,
        .detail = QStringLiteral("audio of %1 Hz with %2 channels cannot be converted")
                      .arg(rate)
                      .arg(inputFormat.channelCount),
        .package = {}});
  }
  // The constructor is private, out of reach of std::make_unique.
  return std::unique_ptr<AnalyzerInputConverter>(new AnalyzerInputConverter(inputFormat));
}

AnalyzerInputConverter::AnalyzerInputConverter(const AudioFormat& inputFormat)
    : inputFormat_(inputFormat), step_(inputFormat.sampleRate / PcmBuffer::kSampleRate) {
  const double cutoff = step_ > 1 ? kDownsamplingBandwidth / step_ : 1.0;
  kernel_ = std::make_unique<Kernel>(cutoff);
}

// Defined here because unique_ptr needs the complete Kernel to delete it.
AnalyzerInputConverter::~AnalyzerInputConverter() = default;

std::vector<AnalyzerInput> AnalyzerInputConverter::convert(const AudioSampleBuffer& buffer,
                                                           std::int64_t sampleTime) {
  if (!hasOrigin_) {
    // Rescales the input position to 16 kHz: frame 44100 at 22050 Hz becomes 44100 / 1.378125 =
    // 32000.
    outputOrigin_ = std::llround(static_cast<double>(sampleTime) / step_);
    hasOrigin_ = true;
  }
  const int channels = inputFormat_.channelCount;
  const std::int64_t frames = buffer.frameCount();
  history_.reserve(history_.size() + static_cast<std::size_t>(frames));
  for (std::int64_t frame = 0; frame < frames; ++frame) {
    float sum = 0;
    for (int channel = 0; channel < channels; ++channel) {
      sum += sanitized(buffer.samples[static_cast<std::size_t>(frame * channels + channel)]);
    }
    history_.push_back(sum / static_cast<float>(channels));
  }
  inputFrames_ += frames;
  return produce(false);
}

std::vector<AnalyzerInput> AnalyzerInputConverter::flush() {
  std::vector<AnalyzerInput> inputs = hasOrigin_ ? produce(true) : std::vector<AnalyzerInput>{};
  history_.clear();
  historyStart_ = 0;
  inputFrames_ = 0;
  outputFrames_ = 0;
  hasOrigin_ = false;
  return inputs;
}

std::vector<AnalyzerInput> AnalyzerInputConverter::produce(bool toEnd) {
  const double halfWidth = kernel_->halfWidth;
  std::vector<std::int16_t> output;
  const std::int64_t firstOutput = outputFrames_;
  while (true) {
    const double position = static_cast<double>(outputFrames_) * step_;
    // Before the end a frame waits until the filter's right half is filled, about 51 input samples
    // at 48 kHz. At the end it only has to start inside the input, and what lies beyond counts as
    // silence: 48000 frames at step 3 give 16000.
    if (toEnd ? position >= static_cast<double>(inputFrames_)
              : position + halfWidth >= static_cast<double>(inputFrames_)) {
      break;
    }
    const auto low = static_cast<std::int64_t>(std::floor(position - halfWidth)) + 1;
    const auto high = static_cast<std::int64_t>(std::floor(position + halfWidth));
    double sum = 0;
    for (std::int64_t i = std::max(low, historyStart_); i <= high && i < inputFrames_; ++i) {
      sum += history_[static_cast<std::size_t>(i - historyStart_)] *
             kernel_->at(position - static_cast<double>(i));
    }
    output.push_back(pcm16FromFloat(static_cast<float>(sum)));
    ++outputFrames_;
  }

  // Keep only what the next output still reaches back to.
  const double next = static_cast<double>(outputFrames_) * step_;
  // The clamp keeps the erase inside history_; for the first frames the filter reaches back before
  // index 0.
  const std::int64_t keepFrom = std::clamp<std::int64_t>(
      static_cast<std::int64_t>(std::floor(next - halfWidth)), historyStart_, inputFrames_);
  history_.erase(history_.begin(), history_.begin() + (keepFrom - historyStart_));
  historyStart_ = keepFrom;

  if (output.empty()) return {};
  auto pcm = PcmBuffer::create(static_cast<std::uint32_t>(output.size()));
  // The frames are already counted in outputFrames_, so later inputs keep their place on the
  // timeline.
  if (!pcm) return {};
  std::copy(output.begin(), output.end(), pcm->data());
  pcm->setFrameLength(static_cast<std::uint32_t>(output.size()));
  return {AnalyzerInput{
      .buffer = std::move(pcm),
      .bufferStartTime = MediaTime::make(outputOrigin_ + firstOutput,
                                         static_cast<std::int32_t>(PcmBuffer::kSampleRate))}};
}

}  // namespace orvane::platform
