// The shell controller hosting the shell view through its view factory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "support/fake_desktop_panel.h"
#include "support/fake_screens.h"
#include "ui/notch/notch_shell_view.h"
#include "ui/windows/answer_display.h"
#include "ui/windows/notch_shell_controller.h"
#include "ui/windows/reply_assistant.h"
#include "ui/windows/shell_animator.h"
#include "ui/windows/workbench_model.h"

namespace orvane {
namespace {

// Reports no visible notch panel and ignores the other calls, so the answers play no part in this
// test.
class NoAnswerDisplay final : public AnswerDisplay {
 public:
  void setYieldingToShell(bool) override {}
  bool isNotchPanelVisible() const override { return false; }
  void showAnswerDisplay(ReplyAssistant*) override {}
};

// Runs the change and its completion within the call, so no animation time has to pass before the
// state is checked.
class ImmediateAnimator final : public ShellAnimator {
 public:
  void animate(const std::function<void()>& change, std::function<void()> completion) override {
    change();
    // The completion may be empty, and calling an empty std::function throws.
    if (completion) completion();
  }
};

// Sends a press and a release at the centre straight to the widget, so no hit testing chooses the
// target.
void tap(QWidget* widget) {
  const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
  const QPointF global = widget->mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  // The buttons argument is what is still held after the event, so it is empty on release.
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

class NotchShellHostingTest : public test::TranslationSessionStoreTest {
 protected:
  NotchShellHostingTest() {
    // The 32 passed here comes back as the top band height that the test expects.
    screens.setScreens({test::FakeScreens::notched({0, 0, 1512, 982}, {0, 0, 1512, 945}, 32, 192)});
    pointer.moveTo(700, 500);
  }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  test::FakeScreens screens;
  test::FakePointerEvents pointer;
  // Dark with Reduce Motion on: the view's expansion jumps to its end value.
  test::FakeDesktopAppearance appearance{true, true};
  ImmediateAnimator animator;
  WorkbenchModel workbench{*defaults, scheduler};
  NoAnswerDisplay answers;
  NullReplyAssistant assistant;
  std::unique_ptr<NotchShellView> view;
  NotchShellController* hosting = nullptr;
  // The controller comes last because its dependencies refer to the members above. The toggle and
  // collapse callbacks name the controller itself, which works because they run on a tap, after it
  // is built.
  NotchShellController controller{
      {.scheduler = scheduler,
       .notifications = center,
       .screens = screens,
       .pointer = pointer,
       .appearance = appearance,
       .animator = animator,
       .workbench = workbench,
       .answers = answers,
       .makePanel = [] { return std::make_unique<test::FakeDesktopPanel>(7); },
       .makeView =
           [this](platform::DesktopPanel&, NotchShellState& state) {
             // The fake panel holds no widget: the test keeps the view.
             view = std::make_unique<NotchShellView>(
                 NotchShellView::Dependencies{.state = state,
                                              .session = store.get(),
                                              .scheduler = scheduler,
                                              .appearance = appearance,
                                              .toggle = [this] { controller.toggle(); },
                                              .collapse = [this] { controller.setExpanded(false); },
                                              .makeContent = nullptr});
           }}};
};

// Follows a full round trip: the pill's tap calls the controller's toggle, the state changes, and
// the view follows the state. The collapse button takes the same way back.
TEST_F(NotchShellHostingTest, ThePillExpandsAndTheCollapseButtonCollapses) {
  controller.show(&makeStore(), &assistant);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(controller.state().topBandHeight(), 32);
  ASSERT_NE(view->topBand(), nullptr);
  // Nothing else sizes the view here, so the test gives it the expanded size.
  view->resize(int(controller.state().expandedSize().width),
               int(controller.state().expandedSize().height));
  tap(view->pill());
  scheduler.runPending();
  EXPECT_TRUE(controller.state().isExpanded());
  // The view itself is not shown, so isVisible would be false in both states; isVisibleTo asks
  // only about the widgets below the view.
  EXPECT_TRUE(view->expandedColumn()->isVisibleTo(view.get()));
  view->collapseButton()->click();
  scheduler.runPending();
  EXPECT_FALSE(controller.state().isExpanded());
  EXPECT_FALSE(view->expandedColumn()->isVisibleTo(view.get()));
}

}  // namespace
}  // namespace orvane
