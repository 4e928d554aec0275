#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace orvane::platform {

// Audio in the recogniser's own format: 16-bit signed samples, 16 kHz, one channel. The capacity
// is fixed at creation; the length says how many frames hold audio.
class PcmBuffer {
 public:
  static constexpr double kSampleRate = 16000;

  // Nothing when the memory cannot be had.
  static std::shared_ptr<PcmBuffer> create(std::uint32_t frameCapacity);

  std::uint32_t frameCapacity() const { return frameCapacity_; }
  std::uint32_t frameLength() const { return frameLength_; }
  // Clamped to the capacity.
  void setFrameLength(std::uint32_t frames);
  double durationSeconds() const { return frameLength_ / kSampleRate; }

  std::int16_t* data() { return data_.get(); }
  std::span<const std::int16_t> samples() const { return {data_.get(), frameLength_}; }

  explicit PcmBuffer(std::uint32_t frameCapacity, std::unique_ptr<std::int16_t[]> data)
      : data_(std::move(data)), frameCapacity_(frameCapacity) {}

 private:
  std::unique_ptr<std::int16_t[]> data_;
  std::uint32_t frameCapacity_ = 0;
  std::uint32_t frameLength_ = 0;
};

// A float sample as a 16-bit one: full scale at 1.0 and beyond, -32767 at -1.0 and below,
// truncated toward zero. NaN is silence.
std::int16_t pcm16FromFloat(float sample);

}  // namespace orvane::platform
