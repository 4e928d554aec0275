/*
 * Drives the notch answer controller with fake screens, panels and hot keys and a scheduler that
 * moves only when a test says so. The fixture wires the controller and a real prompter controller
 * to the same model, shortcuts and notification center, so the tests can watch the two windows
 * hand over to each other. A test sets the stored state first, then calls controller(), which
 * builds the object on first use. Views built, views released and visibility posts are counted
 * through callbacks.
 */
#include "ui/windows/notch_answer_window_controller.h"

#include <gtest/gtest.h>

#include "foundation/user_defaults.h"
#include "model/answer_display_mode.h"
#include "support/fake_desktop_panel.h"
#include "support/fake_global_hot_keys.h"
#include "support/fake_screens.h"
#include "support/manual_scheduler_fixture.h"
#include "ui/windows/notch_shell_controller.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/prompter_shortcuts.h"
#include "ui/windows/prompter_window_controller.h"
#include "ui/windows/scripted_reply_assistant_test_fixture.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using platform::Rect;

// Remembers only its frame and visibility, which is enough for the prompter controller to run
// without a real window. Content handed to it is destroyed at once, because the unique pointer is
// dropped.
class NullPrompterPanel final : public PrompterPanel {
 public:
  Rect frame() const override { return frame_; }
  void setFrame(const Rect& frame) override { frame_ = frame; }
  void orderFront() override { visible_ = true; }
  void orderOut() override { visible_ = false; }
  bool isVisible() const override { return visible_; }
  void setLevel(PrompterPanelLevel) override {}
  void setContent(std::unique_ptr<QWidget>) override {}

 private:
  Rect frame_;
  bool visible_ = false;
};

class NotchAnswerWindowControllerTest : public test::ManualSchedulerTest {
 protected:
  void SetUp() override {
    // The first and last ids differ, so paging off either end of the bank can be told apart:
    // backwards gives 33, forwards from there gives 11.
    assistant.bank = {{11, true}, {22, false}, {33, true}};
    // An empty store would open expanded, so the collapsed state is stored for the tests that
    // start from it.
    setStoredExpanded(false);
  }
  void setStoredExpanded(bool expanded) {
    defaults->set(QString::fromLatin1(kNotchAnswerExpandedKey), expanded);
  }

  // Each call gives an independent controller over the same store and center, which lets a test
  // play a relaunch.
  std::unique_ptr<NotchAnswerWindowController> makeController() {
    return std::make_unique<NotchAnswerWindowController>(NotchAnswerWindowController::Dependencies{
        .scheduler = scheduler,
        .notifications = center,
        .defaults = *defaults,
        .screens = screens,
        .model = model,
        .shortcuts = shortcuts,
        .makePanel =
            [this] {
              auto made = std::make_unique<test::FakeDesktopPanel>();
              // A borrowed pointer to the panel the controller owns: null until the first show and
              // valid only while that controller lives.
              panel = made.get();
              return made;
            },
        .makeView = [this](platform::DesktopPanel&, NotchAnswerWindowController&) { ++viewsBuilt; },
        .releaseView = [this](platform::DesktopPanel&) { ++viewsReleased; },
        .prompter = &prompter,
    });
  }
  // The stored state is read at construction, so setStoredExpanded() has an effect only before the
  // first call of this method.
  NotchAnswerWindowController& controller() {
    if (!controller_) controller_ = makeController();
    return *controller_;
  }
  void showCollapsed() { controller().show(&assistant); }
  static ScrollInput wheel(double deltaY) { return {.deltaY = deltaY}; }
  int visibilityPosts() const { return visibilityPosts_; }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  // No notch: the collapsed pill hangs below the top of the visible frame.
  test::FakeScreens screens{{test::FakeScreens::plain({0, 0, 1512, 982}, Rect{0, 0, 1512, 958})}};
  test::FakePointerEvents pointer;
  PrompterModel model{*defaults, center};
  test::FakeGlobalHotKeys hotKeys;
  PrompterShortcuts shortcuts{hotKeys, scheduler, model};
  // Shares the shortcuts with the notch controller, so showing one window can take the hot keys
  // from the other.
  PrompterWindowController prompter{{
      .scheduler = scheduler,
      .notifications = center,
      .defaults = *defaults,
      .screens = screens,
      .pointer = pointer,
      .model = model,
      .shortcuts = shortcuts,
      .makePanel = [](AnswerDisplayMode) { return std::make_unique<NullPrompterPanel>(); },
  }};
  test::ScriptedReplyAssistant assistant;
  test::FakeDesktopPanel* panel = nullptr;
  int viewsBuilt = 0;
  int viewsReleased = 0;
  // Declared after the dependencies it refers to and so destroyed before them; its destructor
  // still calls the shortcuts.
  std::unique_ptr<NotchAnswerWindowController> controller_;
  int visibilityPosts_ = 0;
  // Registered with the fixture, before any controller exists, so the count includes the very
  // first post.
  ObserverToken visibility_ = center.addObserver(
      QString::fromLatin1(NotchShellController::kAnswerDisplayVisibilityDidChange),
      [this](const QVariantMap&) { ++visibilityPosts_; });
};

TEST_F(NotchAnswerWindowControllerTest, ShowsTheCollapsedPillBelowTheTopOfAPlainScreen) {
  showCollapsed();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(controller().isNotchPanelVisible());
  EXPECT_EQ(controller().state().topBandHeight(), 0);
  EXPECT_EQ(controller().state().notchWidth(), 0);
  EXPECT_EQ(panel->frame(), controller().frames().collapsed);
  // The top edge rests at 958, the top of the visible frame, so the pill of height 30 covers 928
  // to 958 on a screen that reaches 982.
  EXPECT_EQ(panel->frame().size(), (platform::Size{472, 30}));
  EXPECT_DOUBLE_EQ(panel->frame().maxY(), 958);
  EXPECT_EQ(visibilityPosts(), 1);
  EXPECT_EQ(viewsBuilt, 1);
  controller().hide();
  EXPECT_FALSE(controller().isNotchPanelVisible());
  EXPECT_EQ(viewsReleased, 1);
  EXPECT_EQ(visibilityPosts(), 2);
}

// Hiding before any show must be harmless and silent, because no window left the screen.
TEST_F(NotchAnswerWindowControllerTest, HideWithoutAPanelPostsNothing) {
  controller().hide();
  EXPECT_EQ(visibilityPosts(), 0);
}

TEST_F(NotchAnswerWindowControllerTest, YieldingMakesThePanelTransparentClickThroughAndStill) {
  // Yielding is set before the panel exists; the show that follows has to pick it up.
  controller().setYieldingToShell(true);
  showCollapsed();
  EXPECT_EQ(panel->opacity, 0);
  EXPECT_TRUE(panel->clickThrough);
  // The event is neither consumed nor paged, and the assistant is not called. The same scroll is
  // consumed once the shell has given way.
  EXPECT_FALSE(controller().handleScroll(wheel(1)));
  EXPECT_TRUE(assistant.calls.isEmpty());
  controller().setYieldingToShell(false);
  EXPECT_EQ(panel->opacity, 1);
  EXPECT_FALSE(panel->clickThrough);
  EXPECT_TRUE(controller().handleScroll(wheel(1)));
}

TEST_F(NotchAnswerWindowControllerTest, WheelLinesPageTheBankWithAGap) {
  showCollapsed();
  // Up (a positive delta) pages backwards: without a hit that is the last entry.
  EXPECT_TRUE(controller().handleScroll(wheel(1)));
  EXPECT_EQ(assistant.calls, QStringList{QStringLiteral("choose 33")});
  // Exactly 220 ms after the first page is still too soon: the line is consumed and kept but turns
  // no page. At 230 ms a second line makes the sum -2, which pages forwards once, from 33 round to
  // 11.
  scheduler.advance(220ms);
  EXPECT_TRUE(controller().handleScroll(wheel(-1)));
  EXPECT_EQ(assistant.calls.size(), 1) << "not more than one page per 0.22 s";
  scheduler.advance(10ms);
  EXPECT_TRUE(controller().handleScroll(wheel(-1)));
  EXPECT_EQ(assistant.calls.last(), QStringLiteral("choose 11"));
}

// While expanded, the event must be left unconsumed so that the hosted page can scroll.
TEST_F(NotchAnswerWindowControllerTest, TheExpandedPageScrollsItself) {
  setStoredExpanded(true);
  controller().show(&assistant);
  ASSERT_TRUE(controller().state().isExpanded());
  EXPECT_FALSE(controller().handleScroll(wheel(1)));
  EXPECT_TRUE(assistant.calls.isEmpty());
}

TEST_F(NotchAnswerWindowControllerTest, ExpandsBeforeOpeningAndPersistsAcrossRelaunch) {
  showCollapsed();
  controller().setExpanded(true);
  // The panel takes its expanded frame at once, while the state follows on a later turn, so the
  // content has room before it opens.
  EXPECT_EQ(panel->frame(), controller().frames().expanded);
  scheduler.runPending();
  EXPECT_TRUE(controller().state().isExpanded());
  controller().setExpanded(false);
  // Closing runs the other way round: the large frame stays until the animation time has passed,
  // so the content is not cut off.
  EXPECT_EQ(panel->frame(), controller().frames().expanded);
  scheduler.advance(NotchAnswerExpansion::kAnimation);
  EXPECT_EQ(panel->frame(), controller().frames().collapsed);
  // The first controller is destroyed before the second one reads the store, as in a real
  // relaunch.
  controller_.reset();
  EXPECT_FALSE(makeController()->state().isExpanded());
}

// hide() of the notch window must not release hot keys that now belong to another owner, or the
// visible prompter would lose them.
TEST_F(NotchAnswerWindowControllerTest, TheHotKeysStayWithThePrompterWhenItTookThemOver) {
  controller().show(&assistant);
  EXPECT_EQ(shortcuts.owner(), &controller());
  prompter.show(AnswerDisplayMode::window, &assistant);
  EXPECT_EQ(shortcuts.owner(), &prompter);
  controller().hide();
  EXPECT_EQ(shortcuts.owner(), &prompter);
  EXPECT_FALSE(hotKeys.registered().empty());
}

TEST_F(NotchAnswerWindowControllerTest, OnlyTheNotchLayoutMovesThePanel) {
  setStoredExpanded(true);
  controller().show(&assistant);
  const Rect before = panel->frame();
  PrompterLayout window = model.layout(AnswerDisplayMode::window);
  window.width = 520;
  // The post for this change names the window form, so the notch controller ignores it and the
  // frame stays.
  model.setLayout(window, AnswerDisplayMode::window);
  EXPECT_EQ(panel->frame(), before);
  PrompterLayout notch = model.layout(AnswerDisplayMode::notch);
  // A fixed size moves the panel within the same call, without running the scheduler, and leaves
  // no fitted target behind.
  notch.autoFit = false;
  notch.width = 600;
  notch.height = 250;
  model.setLayout(notch, AnswerDisplayMode::notch);
  EXPECT_NE(panel->frame(), before);
  EXPECT_EQ(panel->frame(), controller().frames().expanded);
  EXPECT_EQ(controller().targetSize(), std::nullopt);
}

TEST_F(NotchAnswerWindowControllerTest, FitReportsRefitOnALaterTurnAndSmallChangesNothing) {
  setStoredExpanded(true);
  controller().show(&assistant);
  // Lets the refit requested by show() run first, so that the next turn handles only the report
  // made below.
  scheduler.runPending();
  const QUuid owner = QUuid::createUuid();
  // The content needs 150 points and has 300. The target is still empty right after the report,
  // because the refit waits for a later turn.
  model.reportFit(owner, AnswerDisplayMode::notch, 150, 300);
  EXPECT_EQ(controller().targetSize(), std::nullopt);
  scheduler.runPending();
  ASSERT_TRUE(controller().targetSize().has_value());
  const Rect fitted = panel->frame();
  const platform::Size size = *controller().targetSize();
  // The content now shows in a 150-point viewport and needs 2 points more.
  model.reportFit(owner, AnswerDisplayMode::notch, 152, 150);
  scheduler.runPending();
  // A difference of 2 points is too small to move the target, which keeps the panel from jittering
  // as content and frame adjust to each other.
  EXPECT_EQ(controller().targetSize(), size);
  EXPECT_EQ(panel->frame(), fitted);
  controller().hide();
  EXPECT_EQ(controller().targetSize(), std::nullopt);
}

TEST_F(NotchAnswerWindowControllerTest, TheStoredWindowFormHidesTheNotchAndShowsThePrompter) {
  controller().show(&assistant);
  // The form is read from the defaults when the display is shown, so it has to be stored before
  // the call.
  persistAnswerDisplayMode(AnswerDisplayMode::window, *defaults);
  controller().showAnswerDisplay(&assistant);
  EXPECT_FALSE(controller().isNotchPanelVisible());
  EXPECT_EQ(prompter.mode(), AnswerDisplayMode::window);
  persistAnswerDisplayMode(AnswerDisplayMode::notch, *defaults);
  // Taken after the switch to the window form, so that only the posts of the switch back are
  // counted.
  const int before = visibilityPosts();
  controller().showAnswerDisplay(&assistant);
  EXPECT_FALSE(prompter.isShown());
  EXPECT_TRUE(controller().isNotchPanelVisible());
  // The prompter's hide, then the notch's show.
  EXPECT_EQ(visibilityPosts(), before + 2);
}

}  // namespace
}  // namespace orvane
