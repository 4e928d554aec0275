/*
 * Checks which windows the guard hides and when, using real widgets and a scheduler moved by hand.
 * Windows are created before or after install() and its later sweeps, so that each test shows
 * which trigger catches them: a sweep or a change of focus.
 */
#include "ui/windows/placeholder_window_guard.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>

#include "support/manual_scheduler_fixture.h"

namespace orvane {
namespace {

class PlaceholderWindowGuardTest : public test::ManualSchedulerTest {
 protected:
  // The widget has no parent, which makes it a top-level window and so part of the guard's sweeps.
  std::unique_ptr<QWidget> window(const QString& title, const QString& name = {},
                                  bool panel = false) {
    auto widget = std::make_unique<QWidget>();
    widget->setWindowTitle(title);
    widget->setObjectName(name);
    if (panel) widget->setProperty(PlaceholderWindowGuard::kPanelProperty, true);
    widget->show();
    return widget;
  }

  QWidget* settings = nullptr;
  // Reads `settings` at each call, so a test can name its settings window after the guard is
  // built; null spares no window.
  PlaceholderWindowGuard guard{scheduler, [this] { return settings; }};
};

// The title has to match exactly: other letter case or a trailing space is left alone. The panel
// mark wins over both title and object name.
TEST_F(PlaceholderWindowGuardTest, HidesOnlyPlaceholders) {
  const struct {
    const char* title;
    const char* name;
    bool panel;
    bool hidden;
  } cases[] = {
      {"Orvane Settings", "", false, true},
      {"Anything", PlaceholderWindowGuard::kPlaceholderObjectName, false, true},
      {"orvane settings", "", false, false},
      {"Orvane Settings ", "", false, false},
      {"Orvane Settings", "", true, false},
      {"Orvane Settings", PlaceholderWindowGuard::kPlaceholderObjectName, true, false},
  };
  std::vector<std::unique_ptr<QWidget>> windows;
  for (const auto& c : cases) windows.push_back(window(c.title, c.name, c.panel));
  auto own = window("Orvane Settings");
  settings = own.get();
  guard.install();
  for (size_t i = 0; i < windows.size(); ++i) {
    EXPECT_EQ(windows[i]->isHidden(), cases[i].hidden) << i;
  }
  EXPECT_TRUE(own->isVisible()) << "the settings window is never hidden";
}

TEST_F(PlaceholderWindowGuardTest, SweepsAgainLaterAndInstallsOnce) {
  guard.install();
  guard.install();
  EXPECT_EQ(guard.sweepCount(), 1);
  auto late = window("Orvane Settings");
  advance(0.29);
  EXPECT_TRUE(late->isVisible());
  advance(0.01);
  EXPECT_TRUE(late->isHidden());
  EXPECT_EQ(guard.sweepCount(), 2);
  // Created after the sweep at 0.3 s, so it is left for the one at 0.3 + 1.0 = 1.3 s.
  auto later = window("Orvane Settings");
  advance(1.0);
  EXPECT_TRUE(later->isHidden());
  advance(10);
  EXPECT_EQ(guard.sweepCount(), 3) << "a second install adds no sweeps";
}

TEST_F(PlaceholderWindowGuardTest, AFocusedPlaceholderIsHidden) {
  guard.install();
  // Runs out both late sweeps, so hiding the window is left to the focus signal, emitted by hand
  // below.
  advance(2);
  auto stray = window("Orvane Settings");
  ASSERT_NE(stray->windowHandle(), nullptr);
  auto* app = static_cast<QGuiApplication*>(QGuiApplication::instance());
  emit app->focusWindowChanged(stray->windowHandle());
  EXPECT_TRUE(stray->isHidden());
}

}  // namespace
}  // namespace orvane
