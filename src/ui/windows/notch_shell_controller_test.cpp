/*
 * Drives the notch shell through opening, folding, clicks, Escape, session starts and step
 * changes, with fakes for the panel, pointer, screens and animation. Posted work waits until a
 * test runs the scheduler, and animation completions wait until the test finishes them, so the
 * stages between a request and its end can be checked one by one. A test normally shows the shell
 * first, which creates the fake panel it then inspects. The last tests check that the settings
 * window is built ahead and that the spring curve settles.
 */
#include "ui/windows/notch_shell_controller.h"

#include <gtest/gtest.h>

#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "support/fake_desktop_panel.h"
#include "support/fake_screens.h"
#include "ui/windows/answer_display.h"
#include "ui/windows/reply_assistant.h"
#include "ui/windows/settings_window_controller.h"
#include "ui/windows/shell_animator.h"
#include "ui/windows/workbench_model.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using platform::Rect;

// Yield calls are kept in order rather than as a last value, so a repeated or missing call shows
// up in a comparison.
class RecordingAnswerDisplay final : public AnswerDisplay {
 public:
  void setYieldingToShell(bool yielding) override { yieldCalls.push_back(yielding); }
  bool isNotchPanelVisible() const override { return visible; }
  void showAnswerDisplay(ReplyAssistant*) override { ++shows; }

  std::vector<bool> yieldCalls;
  // Set by hand: showAnswerDisplay() only counts, so a test that needs the answers on screen must
  // set this itself.
  bool visible = false;
  int shows = 0;
};

// Applies changes at once and keeps completions until the test finishes the animations.
class ManualShellAnimator final : public ShellAnimator {
 public:
  void animate(const std::function<void()>& change, std::function<void()> completion) override {
    change();
    if (completion) pending.push_back(std::move(completion));
  }
  void finishAll() {
    // Moved out first, so a completion that starts another animation adds to a fresh list and not
    // to the one being walked; it then waits for the next call.
    auto running = std::move(pending);
    pending.clear();
    for (auto& completion : running) completion();
  }
  std::vector<std::function<void()>> pending;
};

constexpr quintptr kShellId = 11;
// The notch spans x 660 to 852: 192 wide, centre 756. The pill adds 104, so it is 296 wide and
// starts at 756 - 148 = 608; its 32 of height below the screen top at 982 give y 950.
const Rect kCollapsed{608, 950, 296, 32};
// The live page wants 560 + 32 = 592, below the limit of 687 from the screen height. The width is
// 680 + 24 = 704, so x is 756 - 352 = 404 and y is 982 - 592 = 390.
const Rect kExpandedLive{404, 390, 704, 592};

class NotchShellControllerTest : public test::TranslationSessionStoreTest {
 protected:
  NotchShellControllerTest() {
    platform::DisplayScreen screen =
        test::FakeScreens::plain({0, 0, 1512, 982}, Rect{0, 0, 1512, 945});
    screen.topInset = 32;
    screen.auxiliaryTopLeftArea = Rect{0, 950, 660, 32};
    screen.auxiliaryTopRightArea = Rect{852, 950, 660, 32};
    screens.setScreens({screen});
    workbench.setStep(WorkbenchStep::live);
    pointer.moveTo(700, 500);
  }

  NotchShellController& shown() {
    controller.show(&makeStore(), &assistant);
    // The cast holds because makePanel below builds this type. The controller owns the panel; this
    // pointer is null until shown() has run.
    panel = static_cast<test::FakeDesktopPanel*>(controller.panel());
    return controller;
  }
  // Expands and lets the deferred animation start.
  void expand() {
    controller.setExpanded(true);
    // setExpanded() posts the opening of the content, so without this turn the state would still
    // read collapsed.
    scheduler.runPending();
    ASSERT_TRUE(controller.state().isExpanded());
  }
  // The state turns collapsed as soon as an animated fold begins, while the frame and the focus
  // wait for its completion, so a finished fold needs all three checks.
  bool isCollapsedFully() {
    return !controller.state().isExpanded() && panel->frame() == kCollapsed &&
           !panel->allowsFocus();
  }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  test::FakeScreens screens;
  test::FakePointerEvents pointer;
  test::FakeDesktopAppearance appearance;
  ManualShellAnimator animator;
  WorkbenchModel workbench{*defaults, scheduler};
  RecordingAnswerDisplay answers;
  NullReplyAssistant assistant;
  int launchHookRuns = 0;
  // Declared after the fakes it refers to, so it is destroyed before them.
  NotchShellController controller{
      {.scheduler = scheduler,
       .notifications = center,
       .screens = screens,
       .pointer = pointer,
       .appearance = appearance,
       .animator = animator,
       .workbench = workbench,
       .answers = answers,
       .makePanel = [] { return std::make_unique<test::FakeDesktopPanel>(kShellId); }}};
  test::FakeDesktopPanel* panel = nullptr;
};

// Requests made before show() are dropped, not remembered: the shell still comes up as the pill.
TEST_F(NotchShellControllerTest, NothingHappensBeforeShowAndShowRunsOnce) {
  int prewarms = 0;
  controller.setLaunchHooks([&] { ++launchHookRuns; });
  controller.setSettingsPrewarm([&] { ++prewarms; });
  controller.setExpanded(true);
  controller.toggle();
  EXPECT_EQ(controller.panel(), nullptr);
  EXPECT_TRUE(answers.yieldCalls.empty());

  shown();
  EXPECT_EQ(panel->frame(), kCollapsed);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_FALSE(panel->focused) << "the pill never takes the focus";
  EXPECT_EQ(controller.state().topBandHeight(), 32);
  EXPECT_EQ(controller.state().notchWidth(), 192);
  EXPECT_EQ(launchHookRuns, 1);
  controller.show(store.get(), &assistant);
  EXPECT_EQ(controller.panel(), panel);
  EXPECT_EQ(launchHookRuns, 1);
  // 1.4 s falls short of the 1.5 s delay and 1.6 s is past it, so the two checks enclose the
  // moment of the prewarm.
  advance(1.4);
  EXPECT_EQ(prewarms, 0);
  advance(0.2);
  EXPECT_EQ(prewarms, 1);
}

// The panel takes its large frame before the content opens and keeps it until the closing
// animation ends, so the content has its full room throughout.
TEST_F(NotchShellControllerTest, ExpandsBeforeTheContentOpensAndCollapsesAfterItCloses) {
  shown();
  controller.setExpanded(true);
  EXPECT_EQ(panel->frame(), kExpandedLive);
  EXPECT_TRUE(panel->allowsFocus());
  EXPECT_TRUE(panel->focused);
  EXPECT_FALSE(controller.state().isExpanded()) << "the content opens on the next turn";
  scheduler.runPending();
  EXPECT_TRUE(controller.state().isExpanded());
  EXPECT_EQ(answers.yieldCalls, std::vector<bool>{true});

  controller.setExpanded(true);
  EXPECT_EQ(answers.yieldCalls, std::vector<bool>{true}) << "already expanded: nothing";

  controller.setExpanded(false);
  EXPECT_FALSE(controller.state().isExpanded());
  EXPECT_EQ(panel->frame(), kExpandedLive) << "the frame waits for the animation";
  EXPECT_TRUE(panel->allowsFocus());
  EXPECT_FALSE(pointer.isMonitoringOutsideClicks());
  animator.finishAll();
  EXPECT_TRUE(isCollapsedFully());
  EXPECT_EQ(answers.yieldCalls, (std::vector<bool>{true, false}));
}

// With reduced motion both directions finish inside the call, so the test runs neither the
// scheduler nor any completion.
TEST_F(NotchShellControllerTest, ReduceMotionCollapsesWithinTheCall) {
  appearance.setReducesMotion(true);
  shown();
  controller.setExpanded(true);
  EXPECT_TRUE(controller.state().isExpanded()) << "no deferred animation";
  controller.setExpanded(false);
  EXPECT_TRUE(isCollapsedFully());
  EXPECT_TRUE(animator.pending.empty());
}

// The edge cases of clicks, Escape and the toggle guard as one sitting.
TEST_F(NotchShellControllerTest, OutsideClicksEscapeAndTheToggleGuard) {
  shown();
  expand();
  pointer.clickOutside(700, 600);  // inside the expanded frame
  scheduler.runPending();
  EXPECT_TRUE(controller.state().isExpanded());

  pointer.clickOutside(10, 10);
  EXPECT_TRUE(controller.state().isExpanded()) << "handled on a later turn";
  scheduler.runPending();
  EXPECT_FALSE(controller.state().isExpanded());
  animator.finishAll();
  EXPECT_TRUE(isCollapsedFully());

  // 0.2 s after the fold is inside the 250 ms guard, so the toggle is dropped; 0.1 s more makes
  // 0.3 s, and the same toggle opens the shell.
  advance(0.2);
  controller.toggle();
  EXPECT_FALSE(controller.state().isExpanded()) << "the click was on the toggling control";
  advance(0.1);
  controller.toggle();
  scheduler.runPending();
  EXPECT_TRUE(controller.state().isExpanded());

  // Expanded, the guard does not apply.
  pointer.clickOutside(10, 10);
  scheduler.runPending();
  animator.finishAll();
  // Opens although no time has passed since the click: the guard holds back toggle(), not a direct
  // setExpanded().
  expand();
  controller.toggle();
  EXPECT_FALSE(controller.state().isExpanded());
  animator.finishAll();

  expand();
  const struct {
    quintptr window;
    bool isTransient;
    bool collapses;
  } localClicks[] = {
      {kShellId, false, false}, {42, true, false}, {0, false, false}, {42, false, true}};
  // The collapsing click must stay last, since the loop never expands the shell again. No turn is
  // run, so these clicks act within the call, unlike those outside our windows.
  for (const auto& click : localClicks) {
    pointer.clickInWindow(click.window, click.isTransient);
    EXPECT_EQ(controller.state().isExpanded(), !click.collapses) << click.window;
  }
  animator.finishAll();

  panel->pressEscape();
  EXPECT_EQ(panel->calls.count(QStringLiteral("deactivate")), 0) << "collapsed: nothing";
  advance(1);
  expand();
  panel->pressEscape();
  EXPECT_FALSE(controller.state().isExpanded());
  EXPECT_FALSE(panel->focused);
  EXPECT_EQ(panel->calls.count(QStringLiteral("deactivate")), 1);
}

// Only the live step hands over the notch; a start on the prepare page leaves the shell open.
// Session and step changes are handled on a later turn, hence the runPending() before each check.
TEST_F(NotchShellControllerTest, ASessionStartingOnTheExpandedLivePageHandsOverTheNotch) {
  shown();
  workbench.setStep(WorkbenchStep::prepare);
  scheduler.runPending();
  expand();
  store->setIsStarting(true);
  scheduler.runPending();
  EXPECT_TRUE(controller.state().isExpanded()) << "not from the prepare page";
  store->setIsStarting(false);
  scheduler.runPending();

  workbench.setStep(WorkbenchStep::live);
  scheduler.runPending();
  EXPECT_EQ(panel->frame(), kExpandedLive) << "a step change while expanded refits";
  // Going from starting to running within one turn must count as a single start.
  store->setIsStarting(true);
  store->setIsRunning(true);
  store->setIsStarting(false);
  scheduler.runPending();
  EXPECT_EQ(answers.shows, 1) << "the changes of one turn are handled once";
  EXPECT_FALSE(controller.state().isExpanded());
  animator.finishAll();

  expand();
  store->setIsPaused(true);
  scheduler.runPending();
  store->setIsPaused(false);
  scheduler.runPending();
  EXPECT_TRUE(controller.state().isExpanded()) << "a resume is no new start";
  EXPECT_EQ(answers.shows, 1);
}

// A start from the tray or a shortcut, with the panel closed, shows the answers all the same.
TEST_F(NotchShellControllerTest, ASessionStartingOnTheLiveStepWhileCollapsedShowsTheAnswers) {
  shown();
  workbench.setStep(WorkbenchStep::review);
  scheduler.runPending();
  store->setIsStarting(true);
  scheduler.runPending();
  EXPECT_EQ(answers.shows, 0) << "not a start the live step shows";
  store->setIsStarting(false);
  scheduler.runPending();

  workbench.setStep(WorkbenchStep::live);
  store->setIsStarting(true);
  scheduler.runPending();
  EXPECT_EQ(answers.shows, 1);
  EXPECT_FALSE(controller.state().isExpanded());
  EXPECT_TRUE(isCollapsedFully());
  store->setIsRunning(true);
  store->setIsStarting(false);
  scheduler.runPending();
  EXPECT_EQ(answers.shows, 1) << "once per start";
}

TEST_F(NotchShellControllerTest, AStepChangeWhileCollapsedChangesNothing) {
  shown();
  // Taken after show(), so that frames set while showing do not count.
  const int frameSets = panel->calls.count(QStringLiteral("setFrame"));
  workbench.setStep(WorkbenchStep::prepare);
  scheduler.runPending();
  EXPECT_EQ(panel->calls.count(QStringLiteral("setFrame")), frameSets);
  expand();
  // The prepare page wants 660 + 32 = 692, but floor(0.7 * 982) = 687 is smaller and wins, so y is
  // 982 - 687 = 295. The step ignored while collapsed is picked up here.
  EXPECT_EQ(panel->frame(), (Rect{404, 295, 704, 687}));
}

// Visibility follows the notification within post(), so no turn is run. An expanded shell stays,
// and gives way once its fold has ended if the answers are still visible.
TEST_F(NotchShellControllerTest, ThePillMakesWayForTheAnswerWindow) {
  shown();
  answers.visible = true;
  center.post(NotchShellController::kAnswerDisplayVisibilityDidChange);
  EXPECT_FALSE(panel->isVisible());
  answers.visible = false;
  center.post(NotchShellController::kAnswerDisplayVisibilityDidChange);
  EXPECT_TRUE(panel->isVisible());

  expand();
  answers.visible = true;
  center.post(NotchShellController::kAnswerDisplayVisibilityDidChange);
  EXPECT_TRUE(panel->isVisible()) << "expanded, the shell stays in front";
  controller.setExpanded(false);
  animator.finishAll();
  EXPECT_FALSE(panel->isVisible());
}

// A start on the open live page folds the shell for the notch answers; a press that opens it
// again while the fold still animates (the pill, the tray, a shortcut) must leave it open in
// front, not ordered out behind answers that yield to it: nothing would be on screen.
TEST_F(NotchShellControllerTest, AnOpeningAskedWhileTheFoldAnimatesKeepsTheShellInFront) {
  shown();
  expand();
  answers.visible = true;
  store->setIsStarting(true);
  scheduler.runPending();
  ASSERT_EQ(answers.shows, 1);
  ASSERT_FALSE(controller.state().isExpanded()) << "the start folds the shell";
  ASSERT_FALSE(animator.pending.empty()) << "the fold still animates";

  // The session start folded the shell, not an outside click, so the toggle guard does not stop
  // this press.
  controller.toggle();
  // The fold's completion comes before the opening's next turn.
  animator.finishAll();
  scheduler.runPending();
  EXPECT_TRUE(controller.state().isExpanded());
  EXPECT_TRUE(panel->isVisible()) << "the open shell is on screen";
  EXPECT_EQ(panel->frame(), kExpandedLive);
  EXPECT_TRUE(panel->allowsFocus());
  EXPECT_EQ(answers.yieldCalls.back(), true) << "the answers yield to the shell that shows";

  // Folded by its own control, the shell gives the notch back to the answers.
  controller.toggle();
  animator.finishAll();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(answers.yieldCalls.back(), false) << "the answers show again";
}

// A fold asked before the opening's content began (a press and its undo in one turn) folds.
TEST_F(NotchShellControllerTest, AFoldAskedBeforeTheContentOpensFolds) {
  shown();
  controller.setExpanded(true);
  controller.setExpanded(false);
  // The opening posted by the first call gets its turn only now, after the fold was asked for, and
  // must not open the content.
  scheduler.runPending();
  animator.finishAll();
  EXPECT_TRUE(isCollapsedFully());
  EXPECT_EQ(answers.yieldCalls, (std::vector<bool>{true, false}));
  controller.toggle();
  scheduler.runPending();
  EXPECT_TRUE(controller.state().isExpanded()) << "and opens again at the next press";
}

// Without a screen there is nothing to compute from, so the frames stay empty and the state keeps
// its initial sizes.
TEST_F(NotchShellControllerTest, NoScreenLeavesTheFramesAlone) {
  screens.setScreens({});
  shown();
  EXPECT_EQ(controller.frames(), ShellFrames{});
  EXPECT_EQ(controller.state().collapsedSize(), (platform::Size{260, 32}));
  EXPECT_EQ(controller.state().expandedSize(), (platform::Size{704, 600}));
}

class NullSettingsWindow final : public SettingsWindow {
 public:
  bool isMinimized() const override { return false; }
  void restore() override {}
  void bringToFront() override {}
  void close() override {}
};

// The fixture's own controller is never shown here, so the one build comes from withSettings. The
// settings controller is declared first because withSettings holds a plain pointer to it.
TEST_F(NotchShellControllerTest, GivesTheSettingsWindowItsStoresAndBuildsItAhead) {
  int builds = 0;
  SettingsWindowController settings{{.workbench = workbench,
                                     .defaults = *defaults,
                                     .makeWindow = [&](const SettingsViewContext& context) {
                                       ++builds;
                                       EXPECT_EQ(context.session, store.get());
                                       return std::make_unique<NullSettingsWindow>();
                                     }}};
  NotchShellController withSettings{
      {.scheduler = scheduler,
       .notifications = center,
       .screens = screens,
       .pointer = pointer,
       .appearance = appearance,
       .animator = animator,
       .workbench = workbench,
       .answers = answers,
       .makePanel = [] { return std::make_unique<test::FakeDesktopPanel>(); },
       .settings = &settings}};
  withSettings.show(&makeStore(), &assistant);
  // 1.49 s and 0.01 s add up to exactly the 1.5 s delay, so the window must be built on reaching
  // it.
  advance(1.49);
  EXPECT_EQ(builds, 0);
  EXPECT_EQ(settings.window(), nullptr);
  advance(0.01);
  EXPECT_EQ(builds, 1);
  EXPECT_NE(settings.window(), nullptr);
}

// The curve must end within 0.001 of its target: over the 560 points between the pill's height and
// the live page's, that is about half a point, so stopping there makes no noticeable jump.
TEST(SpringShellAnimatorTest, SettlesNearItsTargetWithinItsDuration) {
  const double settle = toSeconds(SpringShellAnimator::settleDuration());
  EXPECT_GT(settle, 0.3);
  EXPECT_LT(settle, 1.0);
  EXPECT_NEAR(SpringShellAnimator::progress(settle), 1.0, 0.001);
  EXPECT_EQ(SpringShellAnimator::progress(0), 0);
  EXPECT_LT(SpringShellAnimator::progress(0.05), 0.5);
}

}  // namespace
}  // namespace orvane
