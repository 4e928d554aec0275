#pragma once

#include <cstdint>
#include <vector>

#include "platform/samples/media_time.h"

namespace orvane::platform {

// Sample rate and channel count of float audio.
struct AudioFormat {
  double sampleRate = 16000;
  int channelCount = 1;

  bool operator==(const AudioFormat&) const = default;
};

// One buffer of captured audio as the capture components hand it on: 32-bit float samples,
// channels interleaved, and the capture time of its first frame.
struct AudioSampleBuffer {
  double sampleRate = 16000;
  int channelCount = 1;
  std::vector<float> samples;
  MediaTime presentationTime;

  AudioFormat format() const { return {sampleRate, channelCount}; }

  // Whole frames; 0 without channels.
  std::int64_t frameCount() const {
    return channelCount > 0 ? static_cast<std::int64_t>(samples.size()) / channelCount : 0;
  }
};

}  // namespace orvane::platform
