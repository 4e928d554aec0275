#include "speech/reusable_pcm_buffer_pool.h"

#include <atomic>
#include <limits>

namespace orvane {

std::shared_ptr<platform::PcmBuffer> ReusablePcmBufferPool::reusableBuffer(
    std::uint32_t frameCapacity) {
  const std::size_t index = cursor_;
  cursor_ = (index + 1) % kSlotCount;
  std::shared_ptr<platform::PcmBuffer>& slot = slots_[index];
  // Only the pool holds it: every input made from it has been consumed or dropped.
  if (slot && slot.use_count() == 1 && slot->frameCapacity() >= frameCapacity) {
    // Pairs with the release of the last reader's reference, so its reads come first.
    std::atomic_thread_fence(std::memory_order_acquire);
    slot->setFrameLength(0);
    return slot;
  }
  slot = platform::PcmBuffer::create(frameCapacity);
  return slot;
}

std::shared_ptr<const platform::PcmBuffer> ReusablePcmBufferPool::copy(
    const platform::AudioSampleBuffer& buffer) {
  const std::int64_t frames = buffer.frameCount();
  if (frames < 1 || frames > std::numeric_limits<std::uint32_t>::max()) return nullptr;
  const auto count = static_cast<std::uint32_t>(frames);
  std::shared_ptr<platform::PcmBuffer> pcm = reusableBuffer(count);
  if (!pcm) return nullptr;
  std::int16_t* out = pcm->data();
  for (std::uint32_t i = 0; i < count; ++i) out[i] = platform::pcm16FromFloat(buffer.samples[i]);
  pcm->setFrameLength(count);
  return pcm;
}

void ReusablePcmBufferPool::reset() {
  slots_ = {};
  cursor_ = 0;
}

}  // namespace orvane
