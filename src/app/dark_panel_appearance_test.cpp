/*
 * Drives a fake desktop through both settings and counts the panel's `changed` signals, to pin
 * down that only Reduce Motion gets through.
 */
#include "app/dark_panel_appearance.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/fake_desktop_appearance.h"

namespace orvane {
namespace {

TEST(DarkPanelAppearanceTest, StaysDarkAndFollowsOnlyTheDesktopsReduceMotion) {
  test::FakeDesktopAppearance desktop(false, false);
  DarkPanelAppearance panel(desktop);
  // The spy is not cleared between the steps, so its count runs 0, 1, 2.
  QSignalSpy changes(&panel, &platform::DesktopAppearance::changed);
  EXPECT_TRUE(panel.prefersDark());
  EXPECT_FALSE(panel.reducesMotion());

  desktop.setPrefersDark(true);
  desktop.setPrefersDark(false);
  EXPECT_EQ(changes.count(), 0) << "the desktop's scheme is not the panels'";
  EXPECT_TRUE(panel.prefersDark());

  desktop.setReducesMotion(true);
  EXPECT_EQ(changes.count(), 1);
  EXPECT_TRUE(panel.reducesMotion());
  EXPECT_TRUE(panel.prefersDark());
  desktop.setReducesMotion(false);
  EXPECT_EQ(changes.count(), 2);
  EXPECT_FALSE(panel.reducesMotion());
}

}  // namespace
}  // namespace orvane
