#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "platform/samples/media_time.h"
#include "platform/speech/analyzer_input_converter.h"
#include "speech/speech_analyzer_input_adapting.h"

namespace orvane {

// Audio already at 16 kHz mono goes straight into analyzer buffers; anything else through a
// converter made for its format, replaced when the format changes. After a failure it produces
// nothing more, so the failure is reported once. Every operation is atomic.
class AnalyzerInputAdapter final : public SpeechAnalyzerInputAdapting {
 public:
  AnalyzerInputAdapter() = default;

  std::expected<std::vector<platform::AnalyzerInput>, AnalyzerInputAdapterError> adapt(
      const platform::AudioSampleBuffer& buffer, const PcmBufferMaker& makePcmBuffer) override;
  std::vector<platform::AnalyzerInput> finish() override;

  // Audio time consumed so far: where the next input starts.
  platform::MediaTime elapsedInputTime() const;

  // The time of `frames` frames at `sampleRate`: exact for whole rates, else in nanoseconds.
  static platform::MediaTime duration(std::int64_t frames, double sampleRate);

 private:
  std::vector<platform::AnalyzerInput> flushConverter();

  mutable std::mutex lock_;
  std::unique_ptr<platform::AnalyzerInputConverter> converter_;
  std::optional<platform::AudioFormat> converterInputFormat_;
  platform::MediaTime elapsedInputTime_ = platform::MediaTime::make(0, 1);
  bool isFinished_ = false;
};

}  // namespace orvane
