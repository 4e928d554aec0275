/*
 * Checks the state object against an in-memory defaults store and counts its signals with spies. A
 * relaunch is played by building a second object over the same store.
 */
#include "ui/windows/notch_answer_state.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

#include <limits>

#include "foundation/user_defaults.h"

namespace orvane {
namespace {

TEST(NotchAnswerStateTest, ExpandedSurvivesARelaunchAndIsWrittenOnEverySet) {
  auto defaults = UserDefaults::inMemory();
  {
    NotchAnswerState fresh(*defaults);
    EXPECT_TRUE(fresh.isExpanded());
    EXPECT_FALSE(defaults->contains(kNotchAnswerExpandedKey));
    QSignalSpy spy(&fresh, &NotchAnswerState::isExpandedChanged);
    fresh.setExpanded(true);  // unchanged: written, not signalled
    EXPECT_EQ(defaults->boolValue(kNotchAnswerExpandedKey), true);
    EXPECT_EQ(spy.count(), 0);
    fresh.setExpanded(false);
    EXPECT_EQ(spy.count(), 1);
  }
  NotchAnswerState relaunched(*defaults);
  EXPECT_FALSE(relaunched.isExpanded());
  EXPECT_EQ(relaunched.currentSize(), relaunched.collapsedSize());

  // A string is not a stored Boolean, so the object falls back to expanded even though false was
  // stored just before.
  defaults->set(kNotchAnswerExpandedKey, QStringLiteral("no"));
  EXPECT_TRUE(NotchAnswerState(*defaults).isExpanded());
}

TEST(NotchAnswerStateTest, SizesSignalOnlyOnChange) {
  auto defaults = UserDefaults::inMemory();
  NotchAnswerState state(*defaults);
  QSignalSpy expanded(&state, &NotchAnswerState::expandedSizeChanged);
  QSignalSpy band(&state, &NotchAnswerState::topBandHeightChanged);
  // Equal to the initial size, so not counted; only the change of height from 332 to 300 signals.
  state.setExpandedSize({660, 332});
  state.setExpandedSize({660, 300});
  // Zero is the initial height and stays silent, while both NaN sets signal, which gives the count
  // of 2.
  state.setTopBandHeight(0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  state.setTopBandHeight(nan);
  state.setTopBandHeight(nan);
  EXPECT_EQ(expanded.count(), 1);
  EXPECT_EQ(band.count(), 2);
  EXPECT_EQ(state.currentSize(), (platform::Size{660, 300}));
}

}  // namespace
}  // namespace orvane
