/*
 * Runs generated waves through the converter and checks the sample count, level, timing and start
 * times of what comes out. convertAll() cuts a wave into buffers, converts them in order, flushes,
 * and returns the joined samples together with the inputs that carried them. The tone and channel
 * tests skip the ends, where the filter reaches past the audio.
 */
#include "platform/speech/analyzer_input_converter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace orvane::platform {
namespace {

// Interleaved audio where channel c of frame i is wave(c, i).
template <class Wave>
AudioSampleBuffer makeBuffer(double rate, int channels, std::int64_t firstFrame, int frames,
                             Wave wave) {
  AudioSampleBuffer buffer;
  buffer.sampleRate = rate;
  buffer.channelCount = channels;
  for (int i = 0; i < frames; ++i) {
    // The wave gets the absolute frame index, so consecutive buffers continue one signal without a
    // jump at their border.
    for (int c = 0; c < channels; ++c) buffer.samples.push_back(wave(c, firstFrame + i));
  }
  return buffer;
}

struct Converted {
  std::vector<std::int16_t> samples;
  std::vector<AnalyzerInput> inputs;
};

// Converts `total` frames in buffers of `chunk`, then flushes.
template <class Wave>
Converted convertAll(const AudioFormat& format, int total, int chunk, Wave wave,
                     std::int64_t startSample = 0) {
  auto converter = AnalyzerInputConverter::create(format);
  EXPECT_TRUE(converter.has_value());
  Converted out;
  auto take = [&out](std::vector<AnalyzerInput> inputs) {
    for (auto& input : inputs) {
      for (std::int16_t s : input.buffer->samples()) out.samples.push_back(s);
      out.inputs.push_back(std::move(input));
    }
  };
  for (int done = 0; done < total; done += chunk) {
    // The last buffer may be shorter: 4000 frames in chunks of 333 make twelve full buffers and
    // one of 4 frames.
    const int frames = std::min(chunk, total - done);
    take((*converter)
             ->convert(makeBuffer(format.sampleRate, format.channelCount, done, frames, wave),
                       startSample + done));
  }
  // Without the flush the frames still waiting for the right half of the filter would be missing
  // and the exact counts below would not be reached.
  take((*converter)->flush());
  return out;
}

TEST(AnalyzerInputConverterTest, Resamples48kStereoSineTo16kMono) {
  const double frequency = 440;
  auto sine = [&](int, std::int64_t i) {
    return static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * frequency * i / 48000.0));
  };
  const Converted out = convertAll({48000, 2}, 48000, 4800, sine);
  ASSERT_EQ(out.samples.size(), 16000u);

  // Away from the edges: the same tone at the same level.
  double energy = 0;
  int crossings = 0;
  for (size_t i = 1000; i < 15000; ++i) {
    energy += static_cast<double>(out.samples[i]) * out.samples[i];
    if ((out.samples[i - 1] < 0) != (out.samples[i] < 0)) ++crossings;
  }
  // 14000 samples hold exactly 385 periods of 440 Hz, so no partial period shifts the mean. A sine
  // of amplitude 0.5 has an RMS of about 0.354.
  const double rms = std::sqrt(energy / 14000) / 32767;
  EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.01);
  // A sine changes sign twice a period, which makes 770 changes in 385 periods.
  EXPECT_NEAR(crossings, 2 * frequency * 14000 / 16000, 3);
  // And where it should be in time: the filter adds no delay.
  for (size_t i = 1000; i < 1100; ++i) {
    const double expected = 0.5 * std::sin(2 * std::numbers::pi * frequency * i / 16000.0);
    EXPECT_NEAR(out.samples[i] / 32767.0, expected, 0.01) << i;
  }
}

TEST(AnalyzerInputConverterTest, InputsFollowEachOtherWithoutGaps) {
  auto silence = [](int, std::int64_t) { return 0.0f; };
  // The start sample 44100 at 22050 Hz lies at 2.0 s, and one second of input must give exactly
  // 16000 frames although the step, 1.378125, is not whole.
  const Converted out = convertAll({22050, 1}, 22050, 2205, silence, 44100);
  ASSERT_FALSE(out.inputs.empty());
  EXPECT_EQ(out.samples.size(), 16000u);
  ASSERT_TRUE(out.inputs.front().bufferStartTime);
  EXPECT_DOUBLE_EQ(out.inputs.front().bufferStartTime->seconds(), 2.0);
  for (size_t i = 1; i < out.inputs.size(); ++i) {
    const auto& previous = out.inputs[i - 1];
    // Each start must equal the previous start plus the previous length; a rounding error per
    // buffer would show up here.
    const MediaTime expected =
        *previous.bufferStartTime + MediaTime::make(previous.buffer->frameLength(), 16000);
    EXPECT_EQ(MediaTime::compare(*out.inputs[i].bufferStartTime, expected), 0) << i;
  }
}

TEST(AnalyzerInputConverterTest, AveragesChannels) {
  auto levels = [](int channel, std::int64_t) { return channel == 0 ? 0.4f : 0.2f; };
  const Converted out = convertAll({16000, 2}, 8000, 800, levels);
  ASSERT_EQ(out.samples.size(), 8000u);
  // The mean of 0.4 and 0.2 is 0.3, about 9830 as a 16-bit sample.
  for (size_t i = 100; i < 7900; ++i) ASSERT_NEAR(out.samples[i], 0.3 * 32767, 40) << i;
}

TEST(AnalyzerInputConverterTest, SameRateOnlyDownmixesSampleForSample) {
  auto ramp = [](int, std::int64_t i) { return static_cast<float>((i % 200) / 400.0); };
  // Chunks of 333 frames do not divide the total, so the history has to carry the filter across
  // uneven borders.
  const Converted out = convertAll({16000, 2}, 4000, 333, ramp);
  ASSERT_EQ(out.samples.size(), 4000u);
  for (size_t i = 0; i < out.samples.size(); ++i) {
    // At equal rates each output position falls on an input sample, and the sinc is zero at the
    // other whole distances. What remains is rounding before the truncation, hence the tolerance
    // of 2.
    ASSERT_NEAR(out.samples[i], pcm16FromFloat(ramp(0, static_cast<std::int64_t>(i))), 2) << i;
  }
}

TEST(AnalyzerInputConverterTest, NonFiniteSamplesBecomeSilenceOrFullScale) {
  auto broken = [](int, std::int64_t i) {
    return i < 4000 ? std::numeric_limits<float>::quiet_NaN() : 0.0f;
  };
  const Converted out = convertAll({44100, 1}, 8000, 1000, broken);
  ASSERT_FALSE(out.samples.empty());
  // Half the input is NaN and half is zero, so the output must be exact silence, also around the
  // change at frame 4000.
  for (std::int16_t s : out.samples) ASSERT_EQ(s, 0);

  auto loud = [](int, std::int64_t) { return std::numeric_limits<float>::infinity(); };
  const Converted clipped = convertAll({44100, 1}, 8000, 1000, loud);
  ASSERT_FALSE(clipped.samples.empty());
  // Each infinity counts as 1.0. The middle is checked because near the ends the filter takes in
  // the silence outside the audio.
  EXPECT_EQ(clipped.samples[clipped.samples.size() / 2], 32767);
}

TEST(AnalyzerInputConverterTest, RefusesUnusableFormats) {
  // Each format breaks one rule: a rate below the minimum, above the maximum or not finite, or no
  // channel at all.
  for (const AudioFormat format :
       {AudioFormat{0, 1}, AudioFormat{std::nan(""), 1}, AudioFormat{INFINITY, 1},
        AudioFormat{1e9, 1}, AudioFormat{48000, 0}, AudioFormat{-16000, 1}}) {
    EXPECT_FALSE(AnalyzerInputConverter::create(format).has_value())
        << format.sampleRate << " Hz, " << format.channelCount;
  }
}

}  // namespace
}  // namespace orvane::platform
