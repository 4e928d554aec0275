/*
 * Checks on a real X server that the expanded shell collapses on a click elsewhere and stays open
 * on a click inside its panel. The clicks come from xdotool, a separate process, so they travel
 * through the server and the Qt pointer monitoring as a person's would. The reaction is posted to
 * the manual scheduler, so after each click the test pumps Qt events until work is waiting and
 * then runs it.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "platform/desktop/qt_desktop_panel.h"
#include "platform/desktop/qt_pointer_events.h"
#include "platform/desktop/qt_screen_list.h"
#include "support/event_pump.h"
#include "support/fake_desktop_appearance.h"
#include "support/fake_screens.h"
#include "support/manual_scheduler_fixture.h"
#include "support/xvfb_server.h"
#include "ui/windows/answer_display.h"
#include "ui/windows/notch_shell_controller.h"
#include "ui/windows/shell_animator.h"
#include "ui/windows/workbench_model.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

// Shown widgets on X11 connect Qt's accessibility bridge to the session bus, and libdbus keeps
// that connection to the end of the process; nothing here needs the bus.
const bool noSessionBus = qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");

// Reports no visible answer panel and ignores every request, which leaves the shell as the only
// display in the test.
class HiddenAnswers final : public AnswerDisplay {
 public:
  void setYieldingToShell(bool) override {}
  bool isNotchPanelVisible() const override { return false; }
  void showAnswerDisplay(ReplyAssistant*) override {}
};

class NotchShellX11Test : public test::ManualSchedulerTest {
 protected:
  // Without outside-click monitoring, the test would fail later with a mere timeout, so the
  // requirement is checked first.
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(pointer.canMonitorOutsideClicks()) << "XInput 2 on the test server";
  }

  // Clicks at a y-up point of the primary screen.
  static void clickAt(double x, double yUp) {
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    const int qtX = static_cast<int>(x);
    // Qt and X11 count y downwards from the top, so the point is mirrored: on a screen 800 high, a
    // y-up of 5 becomes 795, near the bottom edge.
    const int qtY = static_cast<int>(primary.height() - yUp);
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                {QStringLiteral("mousemove"), QString::number(qtX),
                                 QString::number(qtY), QStringLiteral("click"), "1"}),
              0);
  }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  platform::QtScreenList screens;
  platform::QtPointerEvents pointer;
  test::FakeDesktopAppearance appearance{false, true};
  SpringShellAnimator animator{scheduler};
  WorkbenchModel workbench{*defaults, scheduler};
  HiddenAnswers answers;
  // Declared last because it is given references to the members above: they exist before it is
  // built and are destroyed after it.
  NotchShellController controller{
      {.scheduler = scheduler,
       .notifications = center,
       .screens = screens,
       .pointer = pointer,
       .appearance = appearance,
       .animator = animator,
       .workbench = workbench,
       .answers = answers,
       .makePanel = [] { return std::make_unique<platform::QtDesktopPanel>(); }}};
};

TEST_F(NotchShellX11Test, AClickAwayCollapsesAndAClickOnThePanelDoesNot) {
  controller.show(nullptr, nullptr);
  controller.setExpanded(true);
  ASSERT_TRUE(controller.state().isExpanded());
  // The cast holds because makePanel above creates no other kind of panel.
  auto* panel = static_cast<platform::QtDesktopPanel*>(controller.panel());
  ASSERT_TRUE(test::pumpEventsUntil([&] { return panel->widget().isVisible(); }, 5s));
  const platform::Rect frame = panel->frame();
  EXPECT_EQ(frame, controller.frames().expanded) << "under Xvfb it sits exactly where asked";

  clickAt(frame.midX(), frame.midY());
  // A click on the panel posts work as well. Waiting for it proves that the click arrived and was
  // judged to be inside, not that it got lost.
  ASSERT_TRUE(test::pumpEventsUntil([&] { return scheduler.hasPostedWork(); }, 5s));
  scheduler.runPending();
  EXPECT_TRUE(controller.state().isExpanded());

  // In y-up coordinates this is the bottom left corner of the screen, away from the panel.
  clickAt(5, 5);
  ASSERT_TRUE(test::pumpEventsUntil([&] { return scheduler.hasPostedWork(); }, 5s));
  scheduler.runPending();
  EXPECT_FALSE(controller.state().isExpanded());
  // The panel has its collapsed frame as soon as the posted work has run, without the clock being
  // advanced for an animation.
  EXPECT_EQ(panel->frame(), controller.frames().collapsed);
}

}  // namespace
}  // namespace orvane
