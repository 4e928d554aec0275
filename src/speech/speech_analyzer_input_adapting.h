#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <vector>

#include "platform/samples/audio_sample_buffer.h"
#include "platform/speech/analyzer_input.h"

namespace orvane {

// Why a capture buffer could not become analyzer input.
struct AnalyzerInputAdapterError {
  enum class Kind {
    invalidFormat,     // no usable sample rate or channel count
    invalidBuffer,     // samples do not make whole frames, or too many of them
    conversionFailed,  // the converter refused the format
  };
  Kind kind = Kind::invalidBuffer;

  bool operator==(const AnalyzerInputAdapterError&) const = default;
};

// Turns capture buffers into analyzer inputs with continuous start times.
class SpeechAnalyzerInputAdapting {
 public:
  using PcmBufferMaker =
      std::function<std::shared_ptr<const platform::PcmBuffer>(const platform::AudioSampleBuffer&)>;

  virtual ~SpeechAnalyzerInputAdapting() = default;

  // `makePcmBuffer` copies audio already in the analyzer's rate and channel count.
  virtual std::expected<std::vector<platform::AnalyzerInput>, AnalyzerInputAdapterError> adapt(
      const platform::AudioSampleBuffer& buffer, const PcmBufferMaker& makePcmBuffer) = 0;
  // What is still held back; afterwards nothing more is produced.
  virtual std::vector<platform::AnalyzerInput> finish() = 0;
};

}  // namespace orvane
