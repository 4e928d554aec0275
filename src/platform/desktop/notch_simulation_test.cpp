/*
 * Checks how a text such as "1512x982" becomes a size, how a notched screen of that size is laid
 * over a real one, and how a screen list swaps it in for the main screen. The list tests put a
 * fake list underneath and override an environment variable. Both are changed after the list under
 * test is built, so it has to consult them when asked, not at construction. Rectangles have their
 * origin at the bottom left, with y growing upwards.
 */
#include "platform/desktop/notch_simulation.h"

#include <gtest/gtest.h>

#include "foundation/env.h"
#include "support/fake_screens.h"

namespace orvane::platform {
namespace {

using test::FakeScreens;

// An `expected` of nullopt means the text must be refused as a whole.
struct SizeCase {
  const char* value;
  std::optional<Size> expected;
};

class SimulatedSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SimulatedSizeTest, ParsesWidthAndHeight) {
  EXPECT_EQ(parseSimulatedScreenSize(QString::fromUtf8(GetParam().value)), GetParam().expected);
}

// Exactly two numbers have to remain after splitting at x or X, and neither may be too small:
// 640x480 passes, while 600x900 fails on its width and 1512x400 on its height. 1e400 is too large
// for a double.
INSTANTIATE_TEST_SUITE_P(
    Values, SimulatedSizeTest,
    ::testing::Values(SizeCase{"1512x982", Size{1512, 982}}, SizeCase{"1512X982", Size{1512, 982}},
                      SizeCase{"1512xx982", Size{1512, 982}},
                      SizeCase{"x1512x982x", Size{1512, 982}}, SizeCase{"640x480", Size{640, 480}},
                      SizeCase{"1512.5x982", Size{1512.5, 982}},
                      // A piece that is no number is dropped, the rest still counts.
                      SizeCase{"1512xfoox982", Size{1512, 982}}, SizeCase{"1512", std::nullopt},
                      SizeCase{"1512x982x3", std::nullopt}, SizeCase{"600x900", std::nullopt},
                      SizeCase{"1512x400", std::nullopt}, SizeCase{"", std::nullopt},
                      // Never an infinite or undefined screen.
                      SizeCase{"infx982", std::nullopt}, SizeCase{"1512xinf", std::nullopt},
                      SizeCase{"nanx982", std::nullopt}, SizeCase{"1e400x982", std::nullopt},
                      SizeCase{" 1512x982", std::nullopt}));

TEST(SimulatedScreenTest, SharesTopEdgeAndCentreAndHasANotch) {
  // A 1440 × 900 screen simulated as 1512 × 982.
  const DisplayScreen screen = simulatedNotchedScreen({1512, 982}, {0, 0, 1440, 900});
  // The centre stays at 1440 / 2 = 720, so x = 720 - 1512 / 2 = -36. The top stays at 900, so y =
  // 900 - 982 = -82.
  EXPECT_EQ(screen.frame, (Rect{-36, -82, 1512, 982}));
  // The top inset comes off the height, 982 - 37 = 945, and the origin stays put.
  EXPECT_EQ(screen.visibleFrame, (Rect{-36, -82, 1512, 945}));
  EXPECT_EQ(screen.topInset, 37);
  // The notch (620, 863, 200, 37) lies between the two menu-bar areas.
  ASSERT_TRUE(screen.auxiliaryTopLeftArea && screen.auxiliaryTopRightArea);
  // Both areas start at y = 900 - 37 = 863. The left one spans -36 to 620 and the right one 820 to
  // 1476, 656 wide each.
  EXPECT_EQ(*screen.auxiliaryTopLeftArea, (Rect{-36, 863, 656, 37}));
  EXPECT_EQ(*screen.auxiliaryTopRightArea, (Rect{820, 863, 656, 37}));
}

TEST(SimulatedScreenTest, SimulatingTheSimulatedScreenChangesNothing) {
  // An origin away from zero shows that the offset is kept: centre 820 and top 950 put the frame
  // at (64, -32).
  const DisplayScreen once = simulatedNotchedScreen({1512, 982}, {100, 50, 1440, 900});
  EXPECT_EQ(simulatedNotchedScreen({1512, 982}, once.frame), once);
}

class NotchSimulatingScreenListTest : public ::testing::Test {
 protected:
  // Must be declared before `list`, which is built from it and has to see later changes made to
  // it.
  FakeScreens real{{FakeScreens::plain({0, 0, 1440, 900}, Rect{0, 0, 1440, 875}),
                    FakeScreens::plain({1440, 0, 1920, 1080})}};
  NotchSimulatingScreenList list{real};
};

TEST_F(NotchSimulatingScreenListTest, WithoutTheVariableTheScreensPassThrough) {
  env::ScopedOverride unset(kSimulateScreenVariable, std::nullopt);
  EXPECT_EQ(list.screens(), real.screens());
  EXPECT_EQ(list.mainScreen(), real.mainScreen());
}

TEST_F(NotchSimulatingScreenListTest, AnUnusableValueIsIgnored) {
  // The parser refuses this width, so the list must behave as if no value were set.
  env::ScopedOverride bad(kSimulateScreenVariable, QStringLiteral("600x900"));
  EXPECT_EQ(list.screens(), real.screens());
  EXPECT_EQ(list.mainScreen(), real.mainScreen());
}

TEST_F(NotchSimulatingScreenListTest, ReplacesTheMainScreenOnly) {
  env::ScopedOverride simulate(kSimulateScreenVariable, QStringLiteral("1512x982"));
  const auto screens = list.screens();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0], simulatedNotchedScreen({1512, 982}, {0, 0, 1440, 900}));
  EXPECT_GT(screens[0].topInset, 0);
  EXPECT_EQ(screens[1], real.screens()[1]);
  // The main screen and its entry in the list must be equal, so that one can be found by the
  // other.
  EXPECT_EQ(list.mainScreen(), screens[0]);
}

TEST_F(NotchSimulatingScreenListTest, FollowsTheMainScreenWhereverItIsListed) {
  // The main screen is now the second entry, so a list that replaced index 0 would fail here.
  real.setMainIndex(1);
  env::ScopedOverride simulate(kSimulateScreenVariable, QStringLiteral("1512x982"));
  const auto screens = list.screens();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0], real.screens()[0]);
  EXPECT_EQ(screens[1], simulatedNotchedScreen({1512, 982}, {1440, 0, 1920, 1080}));
}

TEST_F(NotchSimulatingScreenListTest, NoScreensStayNoScreens) {
  real.setScreens({});
  env::ScopedOverride simulate(kSimulateScreenVariable, QStringLiteral("1512x982"));
  EXPECT_TRUE(list.screens().empty());
  EXPECT_EQ(list.mainScreen(), std::nullopt);
}

}  // namespace
}  // namespace orvane::platform
