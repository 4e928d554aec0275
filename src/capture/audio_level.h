#pragma once

#include <optional>

#include "platform/samples/audio_sample_buffer.h"

namespace orvane {

// The loudness of one buffer in dBFS: the RMS of its samples, with a floor of -120 dB for
// digital silence; a full-scale square wave is 0 dB. Nothing for a buffer without a format or
// without samples. Samples that are not finite numbers are left out. Pure; any thread.
std::optional<float> audioLevel(const platform::AudioSampleBuffer& buffer);

}  // namespace orvane
