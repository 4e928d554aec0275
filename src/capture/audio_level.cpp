/*
 * Reduces a buffer of samples to one loudness figure.
 */
#include "capture/audio_level.h"

#include <algorithm>
#include <cmath>

namespace orvane {

std::optional<float> audioLevel(const platform::AudioSampleBuffer& buffer) {
  // Negating the comparison also refuses a sample rate that is NaN.
  if (buffer.channelCount < 1 || !(buffer.sampleRate > 0)) return std::nullopt;
  double sum = 0;
  double total = 0;
  for (const float sample : buffer.samples) {
    // One NaN or infinity would make the whole level meaningless.
    if (!std::isfinite(sample)) continue;
    // Squared as a double, even the largest float doesn't overflow.
    const double value = sample;
    sum += value * value;
    total += 1;
  }
  if (total < 1) return std::nullopt;
  const double rms = std::sqrt(sum / total);
  // The floor keeps log10 away from zero: 20 × log10(0.000001) is -120.
  return static_cast<float>(20.0 * std::log10(std::max(rms, 0.000001)));
}

}  // namespace orvane
