#include "platform/samples/pcm_buffer.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace orvane::platform {

std::shared_ptr<PcmBuffer> PcmBuffer::create(std::uint32_t frameCapacity) {
  std::unique_ptr<std::int16_t[]> data(new (std::nothrow)
                                           std::int16_t[std::max<std::uint32_t>(frameCapacity, 1)]);
  if (!data) return nullptr;
  return std::make_shared<PcmBuffer>(frameCapacity, std::move(data));
}

void PcmBuffer::setFrameLength(std::uint32_t frames) {
  frameLength_ = std::min(frames, frameCapacity_);
}

std::int16_t pcm16FromFloat(float sample) {
  // A NaN would otherwise become a full-scale click, and converting it is undefined.
  if (std::isnan(sample)) return 0;
  if (sample >= 1.0f) return 32767;
  const float scaled = std::max(sample, -1.0f) * 32767.0f;
  return static_cast<std::int16_t>(scaled);  // truncates toward zero
}

}  // namespace orvane::platform
