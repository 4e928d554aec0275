/*
 * Checks the conversion of float audio into pooled 16-bit buffers and the rule for reusing a slot.
 * Most tests go once round the 48 slots and look at what the first one then gives, with its
 * earlier buffer released, still held or too small.
 */
#include "speech/reusable_pcm_buffer_pool.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

platform::AudioSampleBuffer monoBuffer(std::vector<float> samples) {
  platform::AudioSampleBuffer buffer;
  buffer.samples = std::move(samples);
  return buffer;
}

TEST(ReusablePcmBufferPoolTest, CopiesFloatsAsSixteenBitSamples) {
  ReusablePcmBufferPool pool;
  const auto pcm = pool.copy(monoBuffer({1.5f, -1.5f, 0.5f, 0.0f}));
  ASSERT_TRUE(pcm);
  EXPECT_EQ(pcm->frameLength(), 4u);
  // Values beyond ±1 are clamped; 0.5 × 32767 = 16383.5 loses its fraction.
  EXPECT_EQ(std::vector<std::int16_t>(pcm->samples().begin(), pcm->samples().end()),
            (std::vector<std::int16_t>{32767, -32767, 16383, 0}));
  EXPECT_FALSE(pool.copy(monoBuffer({})));
}

TEST(ReusablePcmBufferPoolTest, AConsumedBufferComesBackAfter48Copies) {
  ReusablePcmBufferPool pool;
  const platform::PcmBuffer* first = pool.copy(monoBuffer({0.1f, 0.2f})).get();  // released at once
  // With the first copy these make 48, which brings the cursor back to slot 0.
  for (int i = 1; i < 48; ++i) pool.copy(monoBuffer({0.1f}));
  const auto again = pool.reusableBuffer(2);
  EXPECT_EQ(again.get(), first);
  EXPECT_EQ(again->frameLength(), 0u);
}

TEST(ReusablePcmBufferPoolTest, ABufferStillQueuedIsNeverWrittenAgain) {
  ReusablePcmBufferPool pool;
  std::vector<std::shared_ptr<const platform::PcmBuffer>> queued;
  // More than six rounds of 48 with every buffer held, so each slot needs a fresh one.
  for (int i = 0; i < 300; ++i) {
    queued.push_back(pool.copy(monoBuffer({static_cast<float>(i) / 1000.0f})));
  }
  for (int i = 0; i < 300; ++i) {
    ASSERT_EQ(queued[i]->samples()[0], platform::pcm16FromFloat(static_cast<float>(i) / 1000.0f))
        << "input " << i << " was overwritten";
  }
}

TEST(ReusablePcmBufferPoolTest, ALongerBufferGrowsTheSlot) {
  ReusablePcmBufferPool pool;
  const platform::PcmBuffer* small = pool.reusableBuffer(10).get();
  for (int i = 1; i < 48; ++i) pool.reusableBuffer(10);
  const auto grown = pool.reusableBuffer(20);
  // The new buffer is made before the slot drops the old one, so their addresses differ.
  EXPECT_NE(grown.get(), small);
  EXPECT_GE(grown->frameCapacity(), 20u);
}

TEST(ReusablePcmBufferPoolTest, ResetLetsGoOfEveryBuffer) {
  ReusablePcmBufferPool pool;
  // Weak, so only the pool keeps the buffer alive.
  const std::weak_ptr<platform::PcmBuffer> first = pool.reusableBuffer(4);
  pool.reusableBuffer(4);
  EXPECT_FALSE(first.expired());
  EXPECT_EQ(pool.cursor(), 2u);
  pool.reset();
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(pool.cursor(), 0u);
}

}  // namespace
}  // namespace orvane
