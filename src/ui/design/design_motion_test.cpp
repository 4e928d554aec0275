/*
 * Checks the motion tokens as pure functions, then MotionValue on a manually advanced scheduler.
 * The first tests compare durations, end points and the Qt version of each curve. The fixture
 * counts frame callbacks, and its tests move time with advance(), so results depend on simulated
 * time instead of the wall clock.
 */
#include "ui/design/design_motion.h"

#include <gtest/gtest.h>

#include "support/manual_scheduler_fixture.h"

namespace orvane {
namespace {

TEST(DesignMotionTest, DurationsAndReduceMotion) {
  EXPECT_DOUBLE_EQ(DesignMotion::fast.durationSeconds(false), 0.14);
  EXPECT_DOUBLE_EQ(DesignMotion::standard.durationSeconds(false), 0.22);
  // The spring's end is its settling within a thousandth of its travel.
  EXPECT_NEAR(DesignMotion::spring.durationSeconds(false), 0.393, 0.001);
  for (const MotionToken& token :
       {DesignMotion::fast, DesignMotion::standard, DesignMotion::spring}) {
    EXPECT_EQ(token.durationSeconds(true), 0);
  }
}

TEST(DesignMotionTest, CurvesRunFromZeroToExactlyOne) {
  for (const MotionToken& token :
       {DesignMotion::fast, DesignMotion::standard, DesignMotion::spring}) {
    EXPECT_EQ(token.progress(0), 0);
    EXPECT_EQ(token.progress(1), 1);
    EXPECT_EQ(token.progress(1.5), 1);
    EXPECT_EQ(token.progress(-1), 0);
    const QEasingCurve curve = token.easingCurve();
    EXPECT_NEAR(curve.valueForProgress(1), 1, 1e-3);
    // The loose tolerance compares two separate implementations of each ease curve at half time;
    // the spring's Qt curve calls progress() itself.
    EXPECT_NEAR(curve.valueForProgress(0.5), token.progress(0.5), 0.02);
  }
  // Ease-out is ahead of linear time; the damped spring overshoots a little, then settles.
  EXPECT_GT(DesignMotion::fast.progress(0.5), 0.6);
  double peak = 0;
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, DesignMotion::spring.progress(i / 100.0));
  // With damping 0.86 the overshoot is exp(-0.86π / 0.510), about 0.005, so the peak is near
  // 1.005.
  EXPECT_GT(peak, 1.0);
  EXPECT_LT(peak, 1.01);
  EXPECT_NEAR(DesignMotion::spring.progress(0.999), 1, 0.001);
}

class MotionValueTest : public test::ManualSchedulerTest {
 protected:
  int frames = 0;
  // Declared after the counter its callback increments; the scheduler comes from the base class
  // and so exists before both.
  MotionValue value{scheduler, 0, [this] { ++frames; }};
};

TEST_F(MotionValueTest, AnimatesOnTheSchedulerUntilItsEnd) {
  value.animateTo(1, DesignMotion::fast, /*reduceMotion=*/false);
  EXPECT_EQ(value.value(), 0);
  EXPECT_TRUE(value.isAnimating());
  advance(0.07);
  EXPECT_GT(value.value(), 0.5);
  EXPECT_LT(value.value(), 1);
  // The clock is now at 0.16 s. The curve ends at 0.14 s, and the first frame past that is the
  // ninth, at 9/60 = 0.15 s.
  advance(0.09);
  EXPECT_EQ(value.value(), 1);
  EXPECT_FALSE(value.isAnimating());
  EXPECT_LE(frames, 10);
  const int framesAtEnd = frames;
  advance(1);
  // A further second without callbacks shows that no timer was left running.
  EXPECT_EQ(frames, framesAtEnd);
}

TEST_F(MotionValueTest, ReduceMotionAppliesAtOnce) {
  value.animateTo(1, DesignMotion::spring, /*reduceMotion=*/true);
  EXPECT_EQ(value.value(), 1);
  EXPECT_FALSE(value.isAnimating());
  EXPECT_EQ(frames, 1);
  // Reduce Motion goes through set(), which schedules nothing.
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(MotionValueTest, TheSpringEndsWhenSettledAndCallersHearOfIt) {
  std::vector<double> settledAt;
  value.setOnSettled([&] { settledAt.push_back(elapsedSeconds()); });
  value.animateTo(10, DesignMotion::spring, false);
  advance(0.35);
  EXPECT_TRUE(value.isAnimating());
  EXPECT_TRUE(settledAt.empty());
  advance(0.07);
  EXPECT_FALSE(value.isAnimating());
  EXPECT_EQ(value.value(), 10);
  ASSERT_EQ(settledAt.size(), 1u);
  // The settling time of 0.393 s falls between frames 23 and 24, so the callback comes at 24/60 =
  // 0.40 s.
  EXPECT_NEAR(settledAt[0], 0.40, 0.01);
  // Under Reduce Motion the end comes at once.
  value.animateTo(0, DesignMotion::spring, true);
  ASSERT_EQ(settledAt.size(), 2u);
  // 0.35 + 0.07 = 0.42 s on the clock: the callback ran inside animateTo(), before time moved
  // again.
  EXPECT_NEAR(settledAt[1], 0.42, 1e-9);
}

}  // namespace
}  // namespace orvane
