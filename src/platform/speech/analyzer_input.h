#pragma once

#include <memory>
#include <optional>

#include "platform/samples/media_time.h"
#include "platform/samples/pcm_buffer.h"

namespace orvane::platform {

// One piece of audio for the analyzer. The buffer is shared, never written while an input holds
// it: whoever reuses buffers waits until no input refers to one.
struct AnalyzerInput {
  std::shared_ptr<const PcmBuffer> buffer;
  // Where the audio lies on the session's timeline; without it the analyzer counts on from the
  // previous input.
  std::optional<MediaTime> bufferStartTime;
};

}  // namespace orvane::platform
