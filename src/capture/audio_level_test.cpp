/*
 * Runs one parameterized test over named buffers and compares the level with a figure worked out
 * by hand, or expects none. The helper functions build the buffers that need more than a short
 * list of samples.
 */
#include "capture/audio_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/fake_audio_source.h"

namespace orvane {
namespace {

using test::monoBuffer;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct LevelCase {
  const char* name;
  platform::AudioSampleBuffer buffer;
  // Empty when the buffer must give no level at all.
  std::optional<float> level;
};

class AudioLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(AudioLevelTest, IsTheRmsInDecibelsWithAFloor) {
  const auto level = audioLevel(GetParam().buffer);
  ASSERT_EQ(level.has_value(), GetParam().level.has_value());
  if (level) {
    EXPECT_TRUE(std::isfinite(*level));
    EXPECT_NEAR(*level, *GetParam().level, 0.01);
  }
}

// The samples are good, so only the channel count of 0 can cause the refusal.
platform::AudioSampleBuffer withoutFormat() {
  auto buffer = monoBuffer({0.5f, 0.5f});
  buffer.channelCount = 0;
  return buffer;
}

platform::AudioSampleBuffer sine(float amplitude) {
  std::vector<float> samples(1600);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // 100 Hz at 16,000 samples a second makes 1,600 samples exactly ten periods, so the RMS is the
    // amplitude divided by √2: 0.5 gives about 0.354, or -9.031 dB.
    samples[i] = amplitude * static_cast<float>(std::sin(2 * M_PI * 100 * i / 16000.0));
  }
  return monoBuffer(samples);
}

INSTANTIATE_TEST_SUITE_P(
    Buffers, AudioLevelTest,
    ::testing::Values(
        LevelCase{"DigitalSilence", monoBuffer(std::vector<float>(160, 0.0f)), -120.0f},
        LevelCase{"FullScaleSquare", monoBuffer({1.0f, -1.0f, 1.0f, -1.0f}), 0.0f},
        LevelCase{"Full16BitScale", monoBuffer({32767 / 32767.0f, -32767 / 32767.0f}), 0.0f},
        LevelCase{"HalfScaleSine", sine(0.5f), -9.031f},
        LevelCase{"Stereo",
                  [] {
                    // Channels are pooled, not measured apart: each sample has a magnitude of 0.5,
                    // so the RMS is 0.5, or -6.021 dB.
                    auto buffer = monoBuffer({0.5f, -0.5f, 0.5f, -0.5f});
                    buffer.channelCount = 2;
                    return buffer;
                  }(),
                  -6.021f},
        LevelCase{"NoSamples", monoBuffer({}), std::nullopt},
        LevelCase{"NoFormat", withoutFormat(), std::nullopt},
        LevelCase{"NaNAndInfinityAreLeftOut",
                  monoBuffer({kNaN, 1.0f, kInfinity, -1.0f, -kInfinity}), 0.0f},
        LevelCase{"OnlyNaN", monoBuffer({kNaN, kNaN}), std::nullopt},
        LevelCase{"HugeButFinite", monoBuffer({std::numeric_limits<float>::max()}), 770.63f}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace orvane
