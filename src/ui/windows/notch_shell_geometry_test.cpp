/*
 * Checks where the notch shell is drawn: the parameterised cases run a screen through the
 * simulating screen list, choose it and compare the whole computed geometry, while the other tests
 * probe single limits and the choice of screen. Coordinates are global and y-up, so a panel
 * hanging from the top has its maxY at the upper edge of the screen or of its visible frame. Many
 * expected numbers follow from the screens the two helpers build, so a change to a helper shifts
 * them.
 */
#include "ui/windows/notch_shell_geometry.h"

#include <gtest/gtest.h>

#include "foundation/env.h"
#include "platform/desktop/notch_simulation.h"
#include "support/fake_screens.h"

namespace orvane {
namespace {

using platform::DisplayScreen;
using platform::Rect;
using platform::Size;
using test::FakeScreens;

// The two top areas leave the notch between them: 852 - 660 = 192 points wide and, like the inset,
// 32 high, touching the top of the screen at 950 + 32 = 982.
DisplayScreen notchedScreen() {
  DisplayScreen screen = FakeScreens::plain({0, 0, 1512, 982}, Rect{0, 0, 1512, 945});
  screen.topInset = 32;
  screen.auxiliaryTopLeftArea = Rect{0, 950, 660, 32};
  screen.auxiliaryTopRightArea = Rect{852, 950, 660, 32};
  return screen;
}

DisplayScreen plainScreen() { return FakeScreens::plain({0, 0, 1440, 900}, Rect{0, 0, 1440, 875}); }

// One screen, simulation value and step with the geometry they must give. `expected` lists the
// collapsed and expanded frames, then the notch's height and width (both 0 on a plain screen),
// then the two sizes.
struct GeometryCase {
  const char* name;
  DisplayScreen screen;
  std::optional<QString> simulate;
  WorkbenchStep step;
  ShellGeometry expected;
};

class ShellGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

// The screen goes through the application's simulating list, as it does in the shell.
TEST_P(ShellGeometryTest, FramesAndSizesComeOutExactly) {
  const auto& c = GetParam();
  // Comes before the list is built and lasts to the end of the body, so this case's value holds
  // both while the list is built and while it is asked.
  env::ScopedOverride simulate(platform::kSimulateScreenVariable, c.simulate);
  FakeScreens real({c.screen});
  platform::NotchSimulatingScreenList screens(real);
  // The point lies outside every screen, so the pointer decides nothing and the single screen is
  // picked by the later rules.
  const auto chosen = chooseShellScreen(screens, {-5000, -5000});
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(computeShellGeometry(*chosen, c.step), c.expected);
}

// In NotchedLive the 192-point notch gets 104 more for the collapsed bar, 296, which starts at 756
// - 148 = 608; the expanded panel starts at 982 - 592 = 390. Without a notch both hang from the
// visible top, at 875 - 30 = 845 and 875 - 630 = 245. The simulated cases take their height from
// the simulated 982 points but keep the real centre 720 and top 900, so the expanded y is 900 -
// 687 = 213.
INSTANTIATE_TEST_SUITE_P(
    Screens, ShellGeometryTest,
    ::testing::Values(
        GeometryCase{"NotchedLive",
                     notchedScreen(),
                     std::nullopt,
                     WorkbenchStep::live,
                     {{{608, 950, 296, 32}, {404, 390, 704, 592}}, 32, 192, {296, 32}, {704, 592}}},
        GeometryCase{"PlainPrepare",
                     plainScreen(),
                     std::nullopt,
                     WorkbenchStep::prepare,
                     {{{620, 845, 200, 30}, {368, 245, 704, 630}}, 0, 0, {200, 30}, {704, 630}}},
        GeometryCase{"SimulatedPrepare",
                     plainScreen(),
                     QStringLiteral("1512x982"),
                     WorkbenchStep::prepare,
                     {{{568, 863, 304, 37}, {368, 213, 704, 687}}, 37, 200, {304, 37}, {704, 687}}},
        GeometryCase{"SimulatedUpperCase",
                     plainScreen(),
                     QStringLiteral("1512X982"),
                     WorkbenchStep::prepare,
                     {{{568, 863, 304, 37}, {368, 213, 704, 687}}, 37, 200, {304, 37}, {704, 687}}},
        // Not a usable size: the real screen is laid out.
        GeometryCase{"SimulatedTooSmall",
                     plainScreen(),
                     QStringLiteral("1512x400"),
                     WorkbenchStep::prepare,
                     {{{620, 845, 200, 30}, {368, 245, 704, 630}}, 0, 0, {200, 30}, {704, 630}}},
        GeometryCase{"SimulatedInfinite",
                     plainScreen(),
                     QStringLiteral("infx982"),
                     WorkbenchStep::prepare,
                     {{{620, 845, 200, 30}, {368, 245, 704, 630}}, 0, 0, {200, 30}, {704, 630}}}),
    [](const ::testing::TestParamInfo<GeometryCase>& param) {
      // GoogleTest makes this part of the test's name, so each name must be unique and use only
      // letters, digits and underscores.
      return std::string(param.param.name);
    });

// The panel gets the screen width less 32 points, up to 704: 376 gives 344 and 700 gives 668,
// while 800 would give 768 and is cut to 704.
TEST(ShellGeometryWidthTest, AvailableWidthIsClampedWithItsAllowance) {
  const std::pair<double, double> cases[] = {{376, 344}, {700, 668}, {800, 704}, {2000, 704}};
  for (const auto& [screenWidth, expanded] : cases) {
    const auto geometry = computeShellGeometry(
        FakeScreens::plain({0, 0, screenWidth, 900}, Rect{0, 0, screenWidth, 875}),
        WorkbenchStep::prepare);
    EXPECT_EQ(geometry.expandedSize.width, expanded) << screenWidth;
    EXPECT_GE(geometry.frames.expanded.minX(), 8) << screenWidth;
    EXPECT_LE(geometry.frames.expanded.maxX(), screenWidth - 8) << screenWidth;
  }
}

TEST(ShellGeometryTest, ExpandedHeightFollowsTheStepAndTheScreen) {
  const std::pair<WorkbenchStep, double> steps[] = {
      {WorkbenchStep::prepare, 687},  // the screen-height share
      {WorkbenchStep::live, 592},
      {WorkbenchStep::review, 612},
      {WorkbenchStep::companies, 632}};
  for (const auto& [step, height] : steps) {
    EXPECT_EQ(computeShellGeometry(notchedScreen(), step).expandedSize.height, height);
  }
  // A short visible area limits the height, never below 120.
  const auto low = computeShellGeometry(
      FakeScreens::plain({0, 0, 1440, 900}, Rect{0, 0, 1440, 100}), WorkbenchStep::live);
  // The panel keeps 120 points although only 100 are visible, so its lower edge ends at 100 - 120
  // = -20.
  EXPECT_EQ(low.expandedSize.height, 120);
  EXPECT_EQ(low.frames.expanded.maxY(), 100) << "without a notch it hangs below the menu bar";
}

// Without a usable gap between the areas the notch is taken as 200 points wide in the middle: the
// collapsed bar is 200 + 104 = 304 wide and starts at 756 - 152 = 604. Overlapping areas and a
// missing left area must both end there.
TEST(ShellGeometryTest, AnInsetWithoutUsableAreasGetsTheCentredFallbackNotch) {
  DisplayScreen screen = notchedScreen();
  screen.auxiliaryTopRightArea = Rect{500, 950, 660, 32};  // overlaps the left area
  const auto geometry = computeShellGeometry(screen, WorkbenchStep::live);
  EXPECT_EQ(geometry.notchWidth, 200);
  EXPECT_EQ(geometry.frames.collapsed, (Rect{604, 950, 304, 32}));
  screen.auxiliaryTopLeftArea.reset();
  EXPECT_EQ(computeShellGeometry(screen, WorkbenchStep::live).frames.collapsed,
            (Rect{604, 950, 304, 32}));
}

// The bound is the screen width less the 8-point margin, 300 - 8 = 292.
TEST(ShellGeometryTest, ANarrowScreenKeepsTheRightEdgeBound) {
  const auto geometry =
      computeShellGeometry(FakeScreens::plain({0, 0, 300, 900}), WorkbenchStep::live);
  EXPECT_EQ(geometry.frames.expanded.maxX(), 292);
}

// A frame counts its left and top edges as inside and its right and bottom edges as outside, so a
// point on a seam belongs to one screen.
TEST(ChooseShellScreenTest, PicksByPointerThenNotchThenMainThenFirst) {
  const DisplayScreen left = FakeScreens::plain({0, 0, 1440, 900});
  const DisplayScreen right = FakeScreens::plain({1440, 0, 1440, 900});
  DisplayScreen notched = notchedScreen();
  notched.frame.x = notched.visibleFrame.x = 2880;
  FakeScreens screens({left, right, notched});
  // The main screen is `right`, so the expectation of `notched` below also shows that a notch goes
  // before the main screen.
  screens.setMainIndex(1);
  EXPECT_EQ(chooseShellScreen(screens, {1440, 450}), right) << "the seam belongs to the right";
  EXPECT_EQ(chooseShellScreen(screens, {0, 900}), left) << "top-left corner is inside";
  EXPECT_EQ(chooseShellScreen(screens, {100, 0}), notched) << "the bottom edge is outside";
  screens.setScreens({left, right});
  EXPECT_EQ(chooseShellScreen(screens, {-1, -1}), right) << "the main screen";
  // An index past the end leaves the list without a main screen.
  screens.setMainIndex(7);
  EXPECT_EQ(chooseShellScreen(screens, {-1, -1}), left) << "no main screen: the first";
  screens.setScreens({});
  EXPECT_EQ(chooseShellScreen(screens, {0, 0}), std::nullopt);
}

}  // namespace
}  // namespace orvane
