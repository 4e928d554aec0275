#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <vector>

#include "platform/samples/audio_sample_buffer.h"
#include "platform/speech/analyzer_input.h"
#include "platform/speech/speech_platform_error.h"

namespace orvane::platform {

// Brings float audio of another rate or channel count into the analyzer's format (16 kHz mono,
// 16-bit): channels are averaged, the rate is changed by band-limited interpolation. Keeps the
// few input samples its filter still needs between calls; flush() gives out their output.
class AnalyzerInputConverter {
 public:
  static constexpr double kMinimumSampleRate = 1000;
  static constexpr double kMaximumSampleRate = 768000;

  // Fails for rates outside kMinimumSampleRate…kMaximumSampleRate (or not finite) and for
  // fewer than one channel.
  static std::expected<std::unique_ptr<AnalyzerInputConverter>, SpeechPlatformError> create(
      const AudioFormat& inputFormat);

  ~AnalyzerInputConverter();
  AnalyzerInputConverter(const AnalyzerInputConverter&) = delete;
  AnalyzerInputConverter& operator=(const AnalyzerInputConverter&) = delete;

  const AudioFormat& inputFormat() const { return inputFormat_; }

  // `buffer` must be of inputFormat(); `sampleTime` is where the first converted buffer starts,
  // in frames at the input rate (later buffers follow on without gaps). At most one input,
  // holding all output the buffer completed.
  std::vector<AnalyzerInput> convert(const AudioSampleBuffer& buffer, std::int64_t sampleTime);
  // The output still held back; afterwards the converter starts afresh.
  std::vector<AnalyzerInput> flush();

 private:
  struct Kernel;
  explicit AnalyzerInputConverter(const AudioFormat& inputFormat);
  std::vector<AnalyzerInput> produce(bool toEnd);

  AudioFormat inputFormat_;
  double step_ = 1;  // input samples per output sample
  std::unique_ptr<Kernel> kernel_;
  std::vector<float> history_;  // mono input from absolute index historyStart_
  std::int64_t historyStart_ = 0;
  std::int64_t inputFrames_ = 0;   // input frames taken so far
  std::int64_t outputFrames_ = 0;  // output frames made so far
  std::int64_t outputOrigin_ = 0;  // output frame of the first input frame, on the timeline
  bool hasOrigin_ = false;
};

}  // namespace orvane::platform
