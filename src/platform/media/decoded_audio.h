#pragma once

#include <cstdint>
#include <vector>

namespace orvane::platform {

// Audio in the recogniser's format: 16-bit signed samples, 16 kHz, one channel.
struct DecodedAudio {
  static constexpr int kSampleRate = 16000;

  std::vector<std::int16_t> samples;

  double durationSeconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

}  // namespace orvane::platform
