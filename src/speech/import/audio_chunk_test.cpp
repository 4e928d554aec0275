/*
 * Checks how a duration is cut into consecutive chunks. A table of durations runs through the
 * import's own chunk length and minimum tail, and the tests after it take unusual chunk lengths
 * and tails, the joins between chunks and the equality itself. Expected plans are compared as
 * exact doubles through the struct's defaulted equality.
 */
#include "speech/import/audio_chunk.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

namespace orvane {

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// AudioChunk and not in the unnamed one below.
static void PrintTo(const AudioChunk& chunk, std::ostream* os) {
  *os << "(" << chunk.start << ", " << chunk.duration << ")";
}

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An empty `expected` stands for "no plan". `name` becomes the suffix of the test's name, so it
// must be unique and made of letters, digits or underscores.
struct PlanCase {
  const char* name;
  double duration;
  std::vector<AudioChunk> expected;
};

class ImportPlanTest : public ::testing::TestWithParam<PlanCase> {};

// Chunks of 300 s with a minimum tail of 5 s, as an import plans them.
TEST_P(ImportPlanTest, PlansConsecutiveChunks) {
  const PlanCase& c = GetParam();
  const std::vector<AudioChunk> plan =
      AudioChunk::plan(c.duration, AudioChunk::kImportChunkLength, AudioChunk::kImportMinimumTail);
  EXPECT_EQ(plan, c.expected);
}

// The tail is compared strictly: 305 s leaves 5, which is not below 5 and stays, while 304 s
// leaves 4, which joins the first chunk. A merge can push a chunk past 300 s, as 601 s shows with
// its 301.
INSTANTIATE_TEST_SUITE_P(
    Durations, ImportPlanTest,
    ::testing::Values(
        PlanCase{"Short", 3, {{0, 3}}}, PlanCase{"JustUnderOneChunk", 299, {{0, 299}}},
        PlanCase{"ExactlyOneChunk", 300, {{0, 300}}}, PlanCase{"ShortTailMerged", 304, {{0, 304}}},
        PlanCase{"TailOfExactlyTheMinimumStays", 305, {{0, 300}, {300, 5}}},
        PlanCase{"LongerTailStays", 306, {{0, 300}, {300, 6}}},
        PlanCase{"TwoChunks", 312, {{0, 300}, {300, 12}}},
        PlanCase{"SecondChunkTakesTheTail", 601, {{0, 300}, {300, 301}}},
        PlanCase{"ThreeWholeChunks", 900, {{0, 300}, {300, 300}, {600, 300}}},
        PlanCase{"HalfSecondTailMerged", 900.5, {{0, 300}, {300, 300}, {600, 300.5}}},
        PlanCase{"Zero", 0, {}}, PlanCase{"Negative", -1, {}}, PlanCase{"Infinite", kInfinity, {}},
        PlanCase{"NegativeInfinite", -kInfinity, {}}, PlanCase{"NaN", kNaN, {}},
        // A damaged header can claim centuries: no plan rather than billions of chunks.
        PlanCase{"BeyondAnyRecording", 1e12, {}}),
    [](const auto& test) { return std::string(test.param.name); });

// NaN fails the "greater than zero" test like 0 and -300 do; 1e-300 passes it, but 100 / 1e-300 is
// far above the maximum chunk count.
TEST(AudioChunkTest, UnusableChunkLengthsGiveNoPlan) {
  EXPECT_TRUE(AudioChunk::plan(100, 0, 5).empty());
  EXPECT_TRUE(AudioChunk::plan(100, -300, 5).empty());
  EXPECT_TRUE(AudioChunk::plan(100, kNaN, 5).empty());
  EXPECT_TRUE(AudioChunk::plan(100, 1e-300, 5).empty());
}

// 100 divided by infinity is 0, which passes the count limit, and the shorter of 100 and infinity
// is 100.
TEST(AudioChunkTest, AnInfiniteChunkLengthCoversTheWholeDuration) {
  EXPECT_EQ(AudioChunk::plan(100, kInfinity, 5), (std::vector<AudioChunk>{{0, 100}}));
}

// A comparison with NaN is false, so the 1 s tail is never found too short.
TEST(AudioChunkTest, ANaNMinimumTailMergesNothing) {
  EXPECT_EQ(AudioChunk::plan(301, 300, kNaN), (std::vector<AudioChunk>{{0, 300}, {300, 1}}));
}

TEST(AudioChunkTest, ChunksNeitherOverlapNorLeaveGaps) {
  for (const double duration : {0.1, 299.999, 305.0, 1234.567, 3600.0, 7205.25, 86400.0}) {
    const std::vector<AudioChunk> plan = AudioChunk::plan(duration, 300, 5);
    ASSERT_FALSE(plan.empty()) << duration;
    EXPECT_EQ(plan.front().start, 0);
    double end = 0;
    for (std::size_t i = 0; i < plan.size(); ++i) {
      EXPECT_DOUBLE_EQ(plan[i].start, end) << duration << " chunk " << i;
      EXPECT_GT(plan[i].duration, 0) << duration;
      if (i + 1 < plan.size()) {
        EXPECT_EQ(plan[i].duration, 300) << duration;
      } else {
        // A tail under 5 s is added to a 300 s chunk, so the last one stays below 305. 7205.25
        // leaves 5.25 after 24 chunks, which stands alone.
        EXPECT_LT(plan[i].duration, 305) << duration;
      }
      end = plan[i].start + plan[i].duration;
    }
    EXPECT_NEAR(end, duration, 1e-9) << duration;
  }
}

TEST(AudioChunkTest, EqualityComparesBothFields) {
  EXPECT_EQ((AudioChunk{300, 5}), (AudioChunk{300, 5}));
  EXPECT_NE((AudioChunk{300, 5}), (AudioChunk{300, 6}));
  EXPECT_NE((AudioChunk{0, 5}), (AudioChunk{300, 5}));
}

}  // namespace
}  // namespace orvane
