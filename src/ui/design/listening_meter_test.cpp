/*
 * Checks the bar arithmetic as pure functions first, then whole meters driven by a manually
 * advanced scheduler and a fake appearance. The meter tests set a level or session state, advance
 * time, and read target heights, displayed heights or the redraw count. Time moves only through
 * advance(), so pulse, easing and tick counts are repeatable.
 */
#include "ui/design/listening_meter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "session/translation_session_store_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "support/manual_scheduler_fixture.h"

namespace orvane {
namespace {

using Model = ListeningMeterModel;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ListeningMeterModelTest, SilenceNoLevelAndNonFiniteLevelsRest) {
  // The floor itself, a level below it, no level, and the three non-finite values all have to end
  // at zero.
  const std::optional<float> levels[] = {-55.0f,
                                         -80.0f,
                                         std::nullopt,
                                         std::numeric_limits<float>::quiet_NaN(),
                                         std::numeric_limits<float>::infinity(),
                                         -std::numeric_limits<float>::infinity()};
  for (const std::optional<float>& level : levels) {
    const double normalized = Model::normalizedLevel(level, /*active=*/true);
    EXPECT_EQ(normalized, 0);
    EXPECT_EQ(Model::barHeights(normalized, 12.3), (Model::Heights{4, 4, 4}));
  }
  EXPECT_EQ(Model::normalizedLevel(-20.0f, /*active=*/false), 0);
  // (-24 + 55) / 40 = 0.775. Full scale is already reached at -15, the floor plus the span, and
  // louder levels are clamped.
  EXPECT_DOUBLE_EQ(Model::normalizedLevel(-24.0f, true), 0.775);
  EXPECT_EQ(Model::normalizedLevel(-15.0f, true), 1);
  EXPECT_EQ(Model::normalizedLevel(0.0f, true), 1);
}

TEST(ListeningMeterModelTest, FullLevelSwingsWithinItsRangeOverAPulsePeriod) {
  const double period = 2 * std::numbers::pi / 9;
  double low[3] = {99, 99, 99}, high[3] = {0, 0, 0};
  for (int i = 0; i <= 2000; ++i) {
    // 2000 steps over one period land close enough to each sine peak for the 1e-3 tolerance,
    // whatever the bar's phase.
    const Model::Heights heights = Model::barHeights(1, 1000 + period * i / 2000);
    for (int bar = 0; bar < 3; ++bar) {
      low[bar] = std::min(low[bar], heights[bar]);
      high[bar] = std::max(high[bar], heights[bar]);
    }
  }
  EXPECT_NEAR(low[1], 10, 1e-3);
  EXPECT_NEAR(high[1], 14, 1e-3);
  // The outer bars carry weight 0.78: 4 + 7.8 * 0.6 = 8.68 at the lowest and 4 + 7.8 = 11.8 at the
  // highest.
  for (int bar : {0, 2}) {
    EXPECT_NEAR(low[bar], 8.68, 1e-3);
    EXPECT_NEAR(high[bar], 11.8, 1e-3);
  }
}

TEST(ListeningMeterModelTest, ReduceMotionHoldsThePulse) {
  const Model::Heights still = Model::barHeights(1, kNaN);
  // With the pulse held at 0.8 the outer bars stand at 4 + 7.8 * 0.8 = 10.24 and the middle one at
  // 4 + 10 * 0.8 = 12.
  EXPECT_NEAR(still[0], 10.24, 1e-9);
  EXPECT_NEAR(still[1], 12, 1e-9);
  EXPECT_NEAR(still[2], 10.24, 1e-9);
  EXPECT_FALSE(Model::ticks(true, /*reduceMotion=*/true));
  EXPECT_FALSE(Model::ticks(false, false));
  EXPECT_TRUE(Model::ticks(true, false));
}

TEST(ListeningMeterModelTest, BarsSitCentredInTheFrame) {
  const auto rects = Model::barRects({4, 14, 8});
  // A bar's top is (14 - height) / 2, so height 4 starts at 5; each bar begins 3 + 2 = 5 to the
  // right of the previous one.
  EXPECT_EQ(rects[0], QRectF(0, 5, 3, 4));
  EXPECT_EQ(rects[1], QRectF(5, 0, 3, 14));
  EXPECT_EQ(rects[2], QRectF(10, 3, 3, 8));
  EXPECT_EQ(Model::eased({4, 4, 4}, {14, 14, 14}, 0.12), (Model::Heights{14, 14, 14}));
  // Linear motion would be at exactly 9 after half the time; being past it shows that the curve
  // covers more ground early.
  EXPECT_GT(Model::eased({4, 4, 4}, {14, 14, 14}, 0.06)[1], 9);
}

// The meter reads `level` through a lambda holding the fixture, so a test can change it after
// construction. The meter asks for the value again only on a tick or a refresh.
class ListeningMeterTest : public test::TranslationSessionStoreTest {
 protected:
  test::FakeDesktopAppearance appearance;
  std::optional<float> level;

  std::unique_ptr<ListeningMeter> makeMeter(bool active) {
    return std::make_unique<ListeningMeter>([this] { return level; }, active, NotchColor::success,
                                            scheduler, appearance);
  }
};

TEST_F(ListeningMeterTest, RedrawsAtMostTwelveTimesASecondWhileActiveAndNeverWhileIdle) {
  level = -15.0f;
  auto meter = makeMeter(true);
  // Moves the one-second window off the tick boundaries: 0.01 to 1.01 s holds the ticks at 1/12 to
  // 12/12 s, and the lower bound of 11 leaves room for one at the edge.
  advance(0.01);
  const int start = meter->redrawCount();
  advance(1.0);
  const int ticks = meter->redrawCount() - start;
  EXPECT_LE(ticks, 12);
  EXPECT_GE(ticks, 11);

  // Going idle costs one redraw for the new target and one when the easing ends after 0.12 s, so
  // both are counted before `idle` is read.
  meter->setActive(false);
  advance(0.5);  // the change and its easing
  const int idle = meter->redrawCount();
  level = -20.0f;
  // An inactive meter's target is the rest height at any level, so this refresh finds nothing new.
  meter->levelDidChange();
  advance(2.0);
  EXPECT_EQ(meter->redrawCount(), idle);
  EXPECT_FALSE(meter->isTicking());
  EXPECT_EQ(meter->displayedHeights(), (Model::Heights{4, 4, 4}));
  EXPECT_EQ(meter->barOpacity(), 0.45);
}

TEST_F(ListeningMeterTest, LiveBarsStayInRangeAndPulseOnTheScheduler) {
  level = -15.0f;
  auto meter = makeMeter(true);
  double low = 99, high = 0;
  for (int i = 0; i < 24; ++i) {
    advance(Model::kRedrawSeconds);
    // Targets are read instead of displayed heights because easing would flatten the extremes of
    // the pulse.
    low = std::min(low, meter->targetHeights()[1]);
    high = std::max(high, meter->targetHeights()[1]);
    for (size_t outer : {0u, 2u}) {
      EXPECT_GE(meter->targetHeights()[outer], 8.68 - 1e-9);
      EXPECT_LE(meter->targetHeights()[outer], 11.8 + 1e-9);
    }
  }
  EXPECT_GE(low, 10 - 1e-9);
  EXPECT_LE(high, 14 + 1e-9);
  // 24 ticks last 2 s, nearly three pulse periods of about 0.7 s, so a moving bar must cover more
  // than half of its 4-unit swing.
  EXPECT_GT(high - low, 2);
}

TEST_F(ListeningMeterTest, ReduceMotionStandsStillWithoutTicks) {
  // Set before construction so that the meter never starts its timeline and takes the still pulse
  // for its first heights.
  appearance.setReducesMotion(true);
  level = 0.0f;
  auto meter = makeMeter(true);
  advance(0.5);
  const int settled = meter->redrawCount();
  advance(2);
  EXPECT_EQ(meter->redrawCount(), settled);
  EXPECT_FALSE(meter->isTicking());
  const Model::Heights shown = meter->displayedHeights();
  EXPECT_NEAR(shown[0], 10.24, 1e-9);
  EXPECT_NEAR(shown[1], 12, 1e-9);
  EXPECT_NEAR(shown[2], 10.24, 1e-9);
  // Turning motion back on starts the timeline.
  appearance.setReducesMotion(false);
  EXPECT_TRUE(meter->isTicking());
}

TEST_F(ListeningMeterTest, TheSampleSourcePulsesWithoutASession) {
  SourceListeningMeter sample(nullptr, scheduler, appearance);
  EXPECT_TRUE(sample.isActive());
  advance(Model::kRedrawSeconds);
  const double first = sample.targetHeights()[1];
  advance(Model::kRedrawSeconds);
  EXPECT_NE(sample.targetHeights()[1], first);
  // The sample's -24 dB is level 0.775, which puts the middle bar between 4 + 7.75 * 0.6 = 8.65
  // and 11.75.
  EXPECT_GT(sample.targetHeights()[1], 4 + 10 * 0.775 * 0.6 - 1e-9);
  EXPECT_LT(sample.targetHeights()[1], 4 + 10 * 0.775 + 1e-9);
}

TEST_F(ListeningMeterTest, TheLiveSourceFollowsTheSession) {
  EXPECT_TRUE(SourceListeningMeter::activeFor(true, false, false));
  EXPECT_TRUE(SourceListeningMeter::activeFor(false, true, false));
  EXPECT_FALSE(SourceListeningMeter::activeFor(true, false, true));
  EXPECT_FALSE(SourceListeningMeter::activeFor(false, false, false));

  TranslationSessionStore& session = makeStore();
  SourceListeningMeter meter(&session, scheduler, appearance);
  EXPECT_FALSE(meter.isActive());
  session.setIsStarting(true);
  EXPECT_TRUE(meter.isActive());
  session.setIsStarting(false);
  session.setIsRunning(true);
  session.setLatestAudioLevel(-15.0f);
  // While the meter ticks, the level signal is ignored; the new level is picked up by the next
  // tick.
  advance(Model::kRedrawSeconds);
  EXPECT_GE(meter.targetHeights()[1], 10 - 1e-9);

  session.setIsPaused(true);
  EXPECT_FALSE(meter.isActive());
  // These signals still reach the paused meter, but its target stays at rest, so the bars settle
  // and no tick restarts.
  session.setLatestAudioLevel(-10.0f);
  session.setLatestAudioLevel(-5.0f);
  advance(0.5);
  EXPECT_EQ(meter.displayedHeights(), (Model::Heights{4, 4, 4}));
  EXPECT_EQ(meter.barOpacity(), 0.45);
  EXPECT_FALSE(meter.isTicking());
}

}  // namespace
}  // namespace orvane
