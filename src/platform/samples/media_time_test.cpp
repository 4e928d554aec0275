/*
 * Checks rational times and ranges: conversion to and from seconds, ordering, and arithmetic
 * across timescales, infinities and epochs. Equality compares field by field, so it is used where
 * the exact representation matters, while compare() or seconds() is used where only the point in
 * time does. The tests share no state.
 */
#include "platform/samples/media_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvane::platform {
namespace {

TEST(MediaTimeTest, SecondsOfEachKind) {
  EXPECT_DOUBLE_EQ(MediaTime::make(3, 2).seconds(), 1.5);
  EXPECT_TRUE(std::isnan(MediaTime::invalid().seconds()));
  EXPECT_TRUE(std::isnan(MediaTime::indefinite().seconds()));
  EXPECT_EQ(MediaTime::positiveInfinity().seconds(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(MediaTime::negativeInfinity().seconds(), -std::numeric_limits<double>::infinity());
  EXPECT_FALSE(MediaTime::make(1, 0).isValid());
}

TEST(MediaTimeTest, FromSecondsMapsNonFiniteValuesToSpecialTimes) {
  EXPECT_FALSE(MediaTime::fromSeconds(std::nan("")).isValid());
  EXPECT_EQ(MediaTime::fromSeconds(INFINITY).kind, MediaTime::Kind::positiveInfinity);
  EXPECT_EQ(MediaTime::fromSeconds(-INFINITY).kind, MediaTime::Kind::negativeInfinity);
  // At the default timescale 1e30 seconds would need a value of 1e39, far beyond the 9.2e18 a
  // 64-bit integer holds, so the time saturates.
  EXPECT_EQ(MediaTime::fromSeconds(1e30).kind, MediaTime::Kind::positiveInfinity);
  // 0.0625 × 16000 = 1000. Equality also requires that the timescale asked for is kept and the
  // fraction is not reduced to 1/16.
  EXPECT_EQ(MediaTime::fromSeconds(0.0625, 16000), MediaTime::make(1000, 16000));
}

TEST(MediaTimeTest, CompareOrdersKindsEpochsAndRationals) {
  const MediaTime half = MediaTime::make(1, 2);
  EXPECT_EQ(MediaTime::compare(half, MediaTime::make(8000, 16000)), 0);
  EXPECT_EQ(MediaTime::compare(half, MediaTime::make(8001, 16000)), -1);
  // The epoch decides before the value does: 5 s of epoch 1 comes after 9 s of epoch 0.
  EXPECT_EQ(MediaTime::compare(MediaTime::make(5, 1, 1), MediaTime::make(9, 1, 0)), 1);
  // -inf < numbers < indefinite < +inf < invalid
  const MediaTime ordered[] = {MediaTime::negativeInfinity(), half, MediaTime::indefinite(),
                               MediaTime::positiveInfinity(), MediaTime::invalid()};
  for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
    // Checking both directions and each value against itself also shows that an invalid time
    // equals itself, unlike NaN.
    EXPECT_EQ(MediaTime::compare(ordered[i], ordered[i + 1]), -1) << i;
    EXPECT_EQ(MediaTime::compare(ordered[i + 1], ordered[i]), 1) << i;
    EXPECT_EQ(MediaTime::compare(ordered[i], ordered[i]), 0) << i;
  }
}

TEST(MediaTimeTest, ArithmeticAcrossTimescales) {
  const MediaTime sum = MediaTime::make(1, 3) + MediaTime::make(1, 4);
  // 1/3 + 1/4 = 4/12 + 3/12 = 7/12, on the least common multiple of the two timescales.
  EXPECT_EQ(MediaTime::compare(sum, MediaTime::make(7, 12)), 0);
  EXPECT_EQ(sum.timescale, 12);
  const MediaTime audio = MediaTime::make(22050, 22050) + MediaTime::make(16000, 16000);
  EXPECT_DOUBLE_EQ(audio.seconds(), 2.0);
  // Timescales whose common multiple does not fit are rounded to the finer one.
  const MediaTime coarse = MediaTime::make(1, 1'000'000'007) + MediaTime::make(1, 999'999'937);
  EXPECT_TRUE(coarse.isNumeric());
  EXPECT_NEAR(coarse.seconds(), 2e-9, 1e-12);
  // One more than the largest 64-bit value cannot be held, so the sum becomes infinite instead of
  // wrapping to a negative time.
  EXPECT_EQ(MediaTime::make(std::numeric_limits<std::int64_t>::max(), 1) + MediaTime::make(1, 1),
            MediaTime::positiveInfinity());
}

TEST(MediaTimeTest, SpecialValuesInArithmetic) {
  const MediaTime one = MediaTime::make(1, 1);
  EXPECT_FALSE((one + MediaTime::invalid()).isValid());
  EXPECT_EQ((MediaTime::positiveInfinity() + one).kind, MediaTime::Kind::positiveInfinity);
  // Opposite infinities have no meaningful sum; the result is indefinite, which is still a valid
  // time.
  EXPECT_EQ((MediaTime::positiveInfinity() + MediaTime::negativeInfinity()).kind,
            MediaTime::Kind::indefinite);
  EXPECT_EQ((one - MediaTime::positiveInfinity()).kind, MediaTime::Kind::negativeInfinity);
}

TEST(MediaTimeTest, EpochsOfTimesAndDurations) {
  const MediaTime start = MediaTime::make(2, 1, 7);
  const MediaTime end = start + MediaTime::make(3, 1);
  EXPECT_EQ(end.epoch, 7);
  EXPECT_DOUBLE_EQ(end.seconds(), 5);
  const MediaTime duration = end - start;
  EXPECT_EQ(duration.epoch, 0);
  EXPECT_DOUBLE_EQ(duration.seconds(), 3);
  // Neither operand is a duration of epoch 0, so there is no epoch the sum could belong to.
  EXPECT_FALSE((MediaTime::make(1, 1, 1) + MediaTime::make(1, 1, 2)).isValid());
  EXPECT_FALSE((MediaTime::make(1, 1, 1) - MediaTime::make(1, 1, 2)).isValid());
}

TEST(MediaTimeRangeTest, ValidityEndAndUnion) {
  const MediaTimeRange a = MediaTimeRange::fromSeconds(1.0, 1.0);
  const MediaTimeRange b = MediaTimeRange::fromSeconds(1.5, 2.0);
  EXPECT_TRUE(a.isValid());
  EXPECT_DOUBLE_EQ(a.end().seconds(), 2.0);
  // The ranges 1.0 to 2.0 and 1.5 to 3.5 overlap; the union lasts 2.5 s, not the 3.0 s their
  // durations add up to.
  const MediaTimeRange both = MediaTimeRange::unionOf(a, b);
  EXPECT_DOUBLE_EQ(both.start.seconds(), 1.0);
  EXPECT_DOUBLE_EQ(both.end().seconds(), 3.5);
  EXPECT_FALSE(MediaTimeRange::invalid().isValid());
  EXPECT_FALSE(MediaTimeRange::fromSeconds(1.0, -0.5).isValid());
  // The start and the length are fine here; the duration's epoch 3 alone makes the range invalid.
  EXPECT_FALSE((MediaTimeRange{MediaTime::make(0, 1), MediaTime::make(1, 1, 3)}).isValid());
}

}  // namespace
}  // namespace orvane::platform
