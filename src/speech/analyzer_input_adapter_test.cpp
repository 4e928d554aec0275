/*
 * Feeds synthetic buffers of several formats to the adapter and checks the inputs, their start
 * times and the running clock. The fixture counts calls of the buffer maker, which tells the
 * direct way from the converter: only 16 kHz mono asks for a copy. Frame counts are chosen so that
 * most buffers last 0.1 s, which keeps the expected times easy to follow.
 */
#include "speech/analyzer_input_adapter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "speech/reusable_pcm_buffer_pool.h"

namespace orvane {
namespace {

using platform::AudioSampleBuffer;
using platform::MediaTime;

// Builds frames * channels equal samples, so zero frames give an empty buffer with a valid format.
AudioSampleBuffer buffer(double rate, int channels, int frames, float value = 0.25f) {
  AudioSampleBuffer b;
  b.sampleRate = rate;
  b.channelCount = channels;
  b.samples.assign(static_cast<size_t>(frames * channels), value);
  return b;
}

// Keeps one adapter and one pool for a whole test, because the clock and the converter carry over
// from buffer to buffer.
class AnalyzerInputAdapterTest : public testing::Test {
 protected:
  std::expected<std::vector<platform::AnalyzerInput>, AnalyzerInputAdapterError> adapt(
      const AudioSampleBuffer& b) {
    return adapter.adapt(b, [this](const AudioSampleBuffer& audio) {
      ++copies;
      return pool.copy(audio);
    });
  }

  AnalyzerInputAdapter adapter;
  ReusablePcmBufferPool pool;
  int copies = 0;
};

TEST_F(AnalyzerInputAdapterTest, SixteenKilohertzMonoGoesStraightThroughWithRunningTimes) {
  auto first = adapt(buffer(16000, 1, 1600));
  auto second = adapt(buffer(16000, 1, 800));
  ASSERT_TRUE(first && second);
  ASSERT_EQ(first->size(), 1u);
  ASSERT_EQ(second->size(), 1u);
  EXPECT_EQ(copies, 2);
  EXPECT_DOUBLE_EQ((*first)[0].bufferStartTime->seconds(), 0.0);
  // 1600 frames at 16000 Hz last 0.1 s, so the second input starts there; its 800 frames bring the
  // clock to 0.15 s.
  EXPECT_DOUBLE_EQ((*second)[0].bufferStartTime->seconds(), 0.1);
  EXPECT_DOUBLE_EQ(adapter.elapsedInputTime().seconds(), 0.15);
  // 0.25 of 32767 is 8191.75, and the expected sample is that without its fraction.
  EXPECT_EQ((*second)[0].buffer->samples()[0], 8191);
}

TEST_F(AnalyzerInputAdapterTest, AnEmptyBufferGivesNothing) {
  const auto inputs = adapt(buffer(48000, 2, 0));
  ASSERT_TRUE(inputs);
  EXPECT_TRUE(inputs->empty());
  EXPECT_EQ(copies, 0);
}

TEST_F(AnalyzerInputAdapterTest, OtherFormatsAreConvertedAndAFormatChangeFlushesFirst) {
  auto converted = adapt(buffer(48000, 2, 4800));
  ASSERT_TRUE(converted);
  EXPECT_EQ(copies, 0);
  size_t convertedFrames = 0;
  for (const auto& input : *converted) convertedFrames += input.buffer->frameLength();
  // 4800 frames at 48 kHz are 0.1 s, which makes 1600 frames at 16 kHz once the converter is
  // flushed.
  EXPECT_LT(convertedFrames, 1600u) << "the converter keeps a little back";

  auto direct = adapt(buffer(16000, 1, 160));
  ASSERT_TRUE(direct);
  ASSERT_GE(direct->size(), 2u) << "the converter's rest, then the direct input";
  // Stops before the last element, which is the direct input; what precedes it is the converter's
  // rest and must bring the total to exactly 1600.
  for (size_t i = 0; i + 1 < direct->size(); ++i)
    convertedFrames += (*direct)[i].buffer->frameLength();
  EXPECT_EQ(convertedFrames, 1600u);
  const auto& last = direct->back();
  EXPECT_EQ(last.buffer->frameLength(), 160u);
  EXPECT_DOUBLE_EQ(last.bufferStartTime->seconds(), 0.1);
  EXPECT_EQ(copies, 1);
}

TEST_F(AnalyzerInputAdapterTest, OneConverterPerFormat) {
  auto a = adapt(buffer(44100, 1, 4410));
  auto b = adapt(buffer(44100, 1, 4410));
  ASSERT_TRUE(a && b);
  // The same converter continues: the second buffer's output follows the first without a gap.
  ASSERT_FALSE(b->empty());
  const MediaTime aEnd =
      a->back().bufferStartTime.value() + MediaTime::make(a->back().buffer->frameLength(), 16000);
  // Compared as exact times and not as doubles, so a gap or overlap of even one frame would show.
  EXPECT_EQ(MediaTime::compare(b->front().bufferStartTime.value(), aEnd), 0);

  auto c = adapt(buffer(22050, 1, 2205));  // a new format: the 44.1 kHz rest comes first
  ASSERT_TRUE(c);
  ASSERT_FALSE(c->empty());
  const MediaTime bEnd =
      b->back().bufferStartTime.value() + MediaTime::make(b->back().buffer->frameLength(), 16000);
  EXPECT_EQ(MediaTime::compare(c->front().bufferStartTime.value(), bEnd), 0);
  // Three buffers of 0.1 s each: 4410/44100 twice and 2205/22050 once.
  EXPECT_DOUBLE_EQ(adapter.elapsedInputTime().seconds(), 0.3);
}

TEST_F(AnalyzerInputAdapterTest, AFailureFinishesTheAdapter) {
  for (const double rate : {std::nan(""), 0.0, -8000.0, std::numeric_limits<double>::infinity()}) {
    // A new adapter for each rate, since the first failure closes it.
    AnalyzerInputAdapter fresh;
    // The rate is refused before the maker is needed, so an empty result from it plays no part.
    const auto failed = fresh.adapt(buffer(rate, 1, 10), [](const AudioSampleBuffer&) {
      return std::shared_ptr<const platform::PcmBuffer>();
    });
    ASSERT_FALSE(failed) << rate;
    EXPECT_EQ(failed.error().kind, AnalyzerInputAdapterError::Kind::invalidFormat);
    const auto later = fresh.adapt(buffer(16000, 1, 10), [](const AudioSampleBuffer& b) {
      ReusablePcmBufferPool pool;
      return pool.copy(b);
    });
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->empty()) << "nothing more after a failure";
  }
}

TEST_F(AnalyzerInputAdapterTest, RefusesSamplesThatMakeNoWholeFrames) {
  AudioSampleBuffer odd = buffer(48000, 2, 10);
  // Leaves 19 samples for two channels, so the last frame is half there.
  odd.samples.pop_back();
  const auto failed = adapt(odd);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind, AnalyzerInputAdapterError::Kind::invalidBuffer);
  // The rate is finite and positive and passes the format test; it is the creation of the
  // converter that fails. The empty maker is not called on that way.
  const auto unconvertible = AnalyzerInputAdapter().adapt(buffer(3'000'000, 1, 10), {});
  ASSERT_FALSE(unconvertible);
  EXPECT_EQ(unconvertible.error().kind, AnalyzerInputAdapterError::Kind::conversionFailed);
}

TEST_F(AnalyzerInputAdapterTest, FinishHandsOverTheRestOnce) {
  adapt(buffer(48000, 1, 4800));
  const auto rest = adapter.finish();
  EXPECT_FALSE(rest.empty());
  EXPECT_TRUE(adapter.finish().empty());
  // A buffer after finish() is no error: it gives a value that holds no inputs.
  const auto after = adapt(buffer(16000, 1, 160));
  ASSERT_TRUE(after);
  EXPECT_TRUE(after->empty());
}

}  // namespace
}  // namespace orvane
