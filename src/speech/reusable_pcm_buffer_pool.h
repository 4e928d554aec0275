#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/samples/audio_sample_buffer.h"
#include "platform/samples/pcm_buffer.h"

namespace orvane {

// The allocation-free road of 16 kHz mono audio into the analyzer's format: 48 buffers taken in
// rotation and grown only for a longer capture buffer. A buffer is written again only once no
// analyzer input refers to it any more; while the analyzer lags behind, its slot gets a fresh
// buffer instead, so queued audio is never overwritten. Not synchronised: its owner locks.
class ReusablePcmBufferPool {
 public:
  static constexpr std::size_t kSlotCount = 48;

  // A buffer of at least `frameCapacity` frames with length 0; nothing when memory is short.
  std::shared_ptr<platform::PcmBuffer> reusableBuffer(std::uint32_t frameCapacity);
  // The buffer's audio as 16-bit samples in a pooled buffer (its first `frameCount()` samples:
  // the buffer is taken as 16 kHz mono, unchecked); nothing for an empty buffer.
  std::shared_ptr<const platform::PcmBuffer> copy(const platform::AudioSampleBuffer& buffer);
  // 48 empty slots, cursor at the first.
  void reset();

  std::size_t cursor() const { return cursor_; }

 private:
  std::array<std::shared_ptr<platform::PcmBuffer>, kSlotCount> slots_;
  std::size_t cursor_ = 0;
};

}  // namespace orvane
