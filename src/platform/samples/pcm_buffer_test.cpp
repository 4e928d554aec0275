/*
 * Checks the conversion of float samples against a table of input and expected values, and the
 * clamping of a buffer's length to its capacity.
 */
#include "platform/samples/pcm_buffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace orvane::platform {
namespace {

struct SampleCase {
  float input;
  std::int16_t expected;
};

// googletest finds this overload by argument-dependent lookup and prints a failing case as "1.5 ->
// 32767" instead of raw bytes.
void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.input << " -> " << c.expected; }

class Pcm16FromFloatTest : public testing::TestWithParam<SampleCase> {};

TEST_P(Pcm16FromFloatTest, ScalesClampsAndTruncates) {
  EXPECT_EQ(pcm16FromFloat(GetParam().input), GetParam().expected);
}

// 0.5 × 32767 = 16383.5 shows the truncation: both signs must move toward zero, to 16383 and
// -16383.
INSTANTIATE_TEST_SUITE_P(
    Samples, Pcm16FromFloatTest,
    testing::Values(SampleCase{1.5f, 32767}, SampleCase{1.0f, 32767}, SampleCase{-1.5f, -32767},
                    SampleCase{-1.0f, -32767}, SampleCase{0.5f, 16383}, SampleCase{-0.5f, -16383},
                    SampleCase{0.0f, 0}, SampleCase{std::numeric_limits<float>::quiet_NaN(), 0},
                    SampleCase{std::numeric_limits<float>::infinity(), 32767},
                    SampleCase{-std::numeric_limits<float>::infinity(), -32767}));

TEST(PcmBufferTest, LengthIsClampedToTheCapacity) {
  auto buffer = PcmBuffer::create(10);
  ASSERT_TRUE(buffer);
  EXPECT_EQ(buffer->frameCapacity(), 10u);
  EXPECT_EQ(buffer->frameLength(), 0u);
  // The 25 frames asked for become 10, so the duration is 10 / 16000 s.
  buffer->setFrameLength(25);
  EXPECT_EQ(buffer->frameLength(), 10u);
  EXPECT_DOUBLE_EQ(buffer->durationSeconds(), 10 / 16000.0);
}

}  // namespace
}  // namespace orvane::platform
