/*
 * Checks the order of frame and state changes with a scheduler that runs only when told to. The
 * fixture records the last frame applied, so a test can look between the two steps.
 */
#include "ui/windows/notch_answer_expansion.h"

#include <gtest/gtest.h>

#include "foundation/user_defaults.h"
#include "support/fake_screens.h"
#include "support/manual_scheduler_fixture.h"

namespace orvane {
namespace {

using platform::Rect;
using test::FakeScreens;

class NotchAnswerExpansionTest : public test::ManualSchedulerTest {
 protected:
  NotchAnswerExpansionTest() {
    state.setExpanded(false);
    PrompterLayout layout = PrompterLayout::defaults(AnswerDisplayMode::notch);
    // Placing the closed page yields the collapsed frame that the tests start from.
    frame = *placement.layout(layout);
  }

  // Declared in order of dependence, as the later members keep references to the earlier ones.
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotchAnswerState state{*defaults};
  FakeScreens screens{{FakeScreens::plain({0, 0, 1440, 900})}};
  NotchAnswerPlacement placement{screens, state};
  Rect frame;
  bool hasPanel = true;
  NotchAnswerExpansion expansion{scheduler, state, placement,
                                 [this](const Rect& next) { frame = next; },
                                 [this] { return hasPanel; }};
};

TEST_F(NotchAnswerExpansionTest, GrowsBeforeOpeningAndShrinksAfterClosing) {
  ASSERT_EQ(frame, placement.frames().collapsed);
  expansion.setExpanded(true);
  EXPECT_EQ(frame, placement.frames().expanded);
  EXPECT_FALSE(state.isExpanded());
  scheduler.runPending();
  EXPECT_TRUE(state.isExpanded());
  EXPECT_EQ(defaults->boolValue(kNotchAnswerExpandedKey), true);

  expansion.toggle();
  EXPECT_FALSE(state.isExpanded());
  EXPECT_EQ(frame, placement.frames().expanded);
  // Exactly kAnimation, so the shrink is just due.
  advance(0.3);
  EXPECT_EQ(frame, placement.frames().collapsed);
}

// Reopens 0.1 s into the 0.3 s close, then waits a full second so that a leftover shrink would
// have shown itself.
TEST_F(NotchAnswerExpansionTest, ReopeningBeforeTheCloseEndsKeepsThePanelLarge) {
  expansion.setExpanded(true);
  scheduler.runPending();
  expansion.setExpanded(false);
  advance(0.1);
  expansion.setExpanded(true);
  scheduler.runPending();
  advance(1);
  EXPECT_TRUE(state.isExpanded());
  EXPECT_EQ(frame, placement.frames().expanded);
}

// Even the posted step must not happen, so the queue is run before checking.
TEST_F(NotchAnswerExpansionTest, WithoutPanelNothingHappens) {
  hasPanel = false;
  expansion.setExpanded(true);
  scheduler.runPending();
  EXPECT_FALSE(state.isExpanded());
  EXPECT_EQ(frame, placement.frames().collapsed);
}

}  // namespace
}  // namespace orvane
