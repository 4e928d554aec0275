/*
 * Checks what the launch hooks do once the shell is shown: stored defaults keys choose a demo, the
 * bank editor, a settings section or the expanded shell, and the tests advance the scheduler to
 * just before and then exactly to the moment an effect is due. useLaunchHooks() comes before
 * show(), since the hooks run at the first show. Effects are read from the shared workbench, the
 * stored display mode, the count of answer displays and the shell's state. Tests with several
 * launches build a controller per round on the fixture's shared parts, so state left there carries
 * over unless it is reset.
 */
#include <gtest/gtest.h>

#include "foundation/env.h"
#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "model/answer_display_mode.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "support/fake_desktop_panel.h"
#include "support/fake_screens.h"
#include "ui/windows/answer_display.h"
#include "ui/windows/launch_hooks.h"
#include "ui/windows/notch_shell_controller.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/scripted_reply_assistant_test_fixture.h"
#include "ui/windows/settings_window_controller.h"
#include "ui/windows/shell_animator.h"
#include "ui/windows/workbench_model.h"

namespace orvane {
namespace {

// Counts the requests to show the answers and draws nothing; `shows` is how the tests tell whether
// a demo ran.
class CountingAnswerDisplay final : public AnswerDisplay {
 public:
  void setYieldingToShell(bool) override {}
  bool isNotchPanelVisible() const override { return false; }
  void showAnswerDisplay(ReplyAssistant*) override { ++shows; }
  int shows = 0;
};

// Runs the change and its completion before animate() returns, so the shell's state can be checked
// right after a timer has fired, without waiting for an animation.
class InstantAnimator final : public ShellAnimator {
 public:
  void animate(const std::function<void()>& change, std::function<void()> completion) override {
    change();
    if (completion) completion();
  }
};

// Ignores every request and never counts as minimized, so what the tests see of settings is the
// workbench's state alone.
class QuietSettingsWindow final : public SettingsWindow {
 public:
  bool isMinimized() const override { return false; }
  void restore() override {}
  void bringToFront() override {}
  void close() override {}
};

// The hooks as the shell runs them at its first show, on the fake desktop.
class NotchShellLaunchHooksTest : public test::TranslationSessionStoreTest {
 protected:
  // Onboarding counts as completed, because a first launch would expand the shell by itself; tests
  // that want one set the key back to false. The voice section is the known start from which a
  // change of section shows.
  NotchShellLaunchHooksTest() {
    screens.setScreens(
        {test::FakeScreens::plain({0, 0, 1512, 982}, platform::Rect{0, 0, 1512, 945})});
    defaults->set(QString::fromLatin1(kOnboardingCompletedKey), true);
    workbench.setSettingsSection(SettingsSection::voice);
  }
  // Values must arrive as QString: a plain string literal would pick the bool overload below,
  // since pointer to bool is a built-in conversion and wins over QString's constructor.
  void set(const char* key, const QString& value) {
    defaults->set(QString::fromLatin1(key), value);
  }
  void set(const char* key, bool value) { defaults->set(QString::fromLatin1(key), value); }
  // Meant for one call per test, as the hooks belong to the controller's first show; a further
  // launch needs a controller of its own.
  void launch(bool interviewTrace = false) {
    controller.useLaunchHooks(*defaults, interviewTrace);
    controller.show(&makeStore(), &assistant);
  }
  bool expanded() { return controller.state().isExpanded(); }
  // Reads the mode back from the defaults, so a test sees what was saved; nullopt when nothing is
  // stored.
  std::optional<AnswerDisplayMode> storedMode() const {
    const auto raw = defaults->stringValue("orvane.answerDisplay.mode");
    return raw ? answerDisplayModeFromRaw(*raw) : std::nullopt;
  }

  // Members are built in this order and destroyed in reverse. The controller refers to those above
  // it and so must stay last.
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  test::FakeScreens screens;
  test::FakePointerEvents pointer;
  test::FakeDesktopAppearance appearance;
  InstantAnimator animator;
  WorkbenchModel workbench{*defaults, scheduler};
  CountingAnswerDisplay answers;
  test::ScriptedReplyAssistant assistant;
  PrompterModel prompter{*defaults, center};
  SettingsWindowController settings{
      {.workbench = workbench, .defaults = *defaults, .makeWindow = [](const SettingsViewContext&) {
         return std::make_unique<QuietSettingsWindow>();
       }}};
  NotchShellController controller{
      {.scheduler = scheduler,
       .notifications = center,
       .screens = screens,
       .pointer = pointer,
       .appearance = appearance,
       .animator = animator,
       .workbench = workbench,
       .answers = answers,
       .makePanel = [] { return std::make_unique<test::FakeDesktopPanel>(); },
       .prompter = &prompter,
       .settings = &settings}};
};

// Every competing key is set and onboarding is undone, so another hook would give itself away: the
// bank editor at once, an expanded shell by 0.6 s, which the check at 0.79 s has already passed.
// Only the display demo acts, at 0.79 + 0.01 = 0.8 s.
TEST_F(NotchShellLaunchHooksTest, TheDisplayDemoWinsOverEveryOtherKey) {
  defaults->set(QString::fromLatin1(kOnboardingCompletedKey), false);
  set(kDisplayDemoKey, QStringLiteral("window"));
  set(kShellDemoLiveKey, true);
  set(kShellOpenSettingsKey, QStringLiteral("bank"));
  set(kShellAutoExpandKey, true);
  launch();
  EXPECT_FALSE(workbench.isBankEditorPresented());
  advance(0.79);
  EXPECT_FALSE(expanded());
  EXPECT_EQ(answers.shows, 0);
  advance(0.01);
  EXPECT_TRUE(prompter.forcesSample());
  EXPECT_EQ(storedMode(), AnswerDisplayMode::window);
  EXPECT_EQ(answers.shows, 1);
  EXPECT_FALSE(expanded());
}

TEST_F(NotchShellLaunchHooksTest, AFirstLaunchExpandsAfterSixTenthsUnlessTracing) {
  for (const bool trace : {false, true}) {
    SCOPED_TRACE(trace);
    // Each round needs a new controller, so that its show() is a first one. It gets neither
    // prompter nor settings, which this hook does not need.
    NotchShellController shell{
        {.scheduler = scheduler,
         .notifications = center,
         .screens = screens,
         .pointer = pointer,
         .appearance = appearance,
         .animator = animator,
         .workbench = workbench,
         .answers = answers,
         .makePanel = [] { return std::make_unique<test::FakeDesktopPanel>(); }}};
    // Set again in each round, so the second does not depend on what the first launch left in the
    // defaults.
    defaults->set(QString::fromLatin1(kOnboardingCompletedKey), false);
    shell.useLaunchHooks(*defaults, trace);
    shell.show(&makeStore(), &assistant);
    advance(0.59);
    EXPECT_FALSE(shell.state().isExpanded());
    advance(0.01);
    EXPECT_EQ(shell.state().isExpanded(), !trace);
  }
}

TEST_F(NotchShellLaunchHooksTest, TheTraceSwitchIsTheEnvironmentVariableSetToOne) {
  // Read once per process: whatever it is now, it stays so.
  const bool first = NotchShellController::interviewTraceSwitch();
  // Turns the variable against the first answer: removed if that was true, set to 1 if it was
  // false. A fresh reading would therefore differ, whatever environment the tests run in.
  env::ScopedOverride flipped(kInterviewTraceVariable,
                              first ? std::nullopt : std::optional(QStringLiteral("1")));
  EXPECT_EQ(NotchShellController::interviewTraceSwitch(), first);
}

// The value `bank` acts twice: the editor is presented during show(), and the shell expands 0.6 s
// later. It does not count as a settings section, so settings stay closed.
TEST_F(NotchShellLaunchHooksTest, TheBankEditorAtOnceAndTheShellLater) {
  set(kShellOpenSettingsKey, QStringLiteral("bank"));
  launch();
  EXPECT_TRUE(workbench.isBankEditorPresented());
  EXPECT_FALSE(expanded());
  advance(0.6);
  EXPECT_TRUE(expanded());
  EXPECT_FALSE(workbench.isSettingsPresented());
}

TEST_F(NotchShellLaunchHooksTest, SettingsSectionsOpenUnfoldedAndTheShellStaysCollapsed) {
  struct Case {
    const char* value;
    SettingsSection expected;
  };
  const std::vector<Case> cases = {
      {"language", SettingsSection::language},
      {"captionStyle", SettingsSection::captionStyle},
      {"no-such-section", SettingsSection::voice},  // opens where it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Both are put back because the workbench outlives the round. Otherwise settings left open
    // would fail the check at 0.59 s, and the unknown value would keep captionStyle from the round
    // before instead of voice.
    workbench.setSettingsSection(SettingsSection::voice);
    workbench.setSettingsPresented(false);
    NotchShellController shell{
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
    set(kShellOpenSettingsKey, QString::fromLatin1(c.value));
    shell.useLaunchHooks(*defaults, false);
    shell.show(&makeStore(), &assistant);
    advance(0.59);
    EXPECT_FALSE(workbench.isSettingsPresented());
    advance(0.01);
    EXPECT_TRUE(workbench.isSettingsPresented());
    EXPECT_EQ(workbench.settingsSection(), c.expected);
    EXPECT_FALSE(shell.state().isExpanded());
  }
}

TEST_F(NotchShellLaunchHooksTest, TheNotchDemoIsADisplayFormNotASettingsSection) {
  set(kDisplayDemoKey, QStringLiteral("notch"));
  launch();
  advance(0.8);
  EXPECT_EQ(storedMode(), AnswerDisplayMode::notch);
  EXPECT_EQ(answers.shows, 1);
  EXPECT_FALSE(workbench.isSettingsPresented());
}

// A bank entry is a number and whether it has points: 4 is passed over for having none, 7 is
// chosen and 9 is not reached. By 0.6 s the demo has also moved the step from prepare to live and
// posted a single visibility change.
TEST_F(NotchShellLaunchHooksTest, TheLiveDemoChoosesTheFirstEntryWithPoints) {
  assistant.bank = {{4, false}, {7, true}, {9, true}};
  workbench.setStep(WorkbenchStep::prepare);
  set(kShellDemoLiveKey, true);
  int visibilityPosts = 0;
  auto token = center.addObserver(
      QString::fromLatin1(NotchShellController::kAnswerDisplayVisibilityDidChange),
      [&](const QVariantMap&) { ++visibilityPosts; });
  launch();
  advance(0.6);
  EXPECT_EQ(workbench.step(), WorkbenchStep::live);
  EXPECT_EQ(storedMode(), AnswerDisplayMode::notch);
  EXPECT_EQ(answers.shows, 1);
  EXPECT_EQ(visibilityPosts, 1);
  EXPECT_EQ(assistant.calls, QStringList{QStringLiteral("choose 7")});
}

TEST_F(NotchShellLaunchHooksTest, AnAssistantGoneMeansNoDemo) {
  set(kShellDemoLiveKey, true);
  // Destroyed after show() but before the demo is due, so the timer has to notice that the
  // assistant is gone. launch() does not fit here, as it passes the fixture's assistant, which
  // lives on.
  auto gone = std::make_unique<test::ScriptedReplyAssistant>();
  controller.useLaunchHooks(*defaults, false);
  controller.show(&makeStore(), gone.get());
  gone.reset();
  advance(1);
  EXPECT_EQ(answers.shows, 0);
  EXPECT_NE(workbench.step(), WorkbenchStep::live);
}

}  // namespace
}  // namespace orvane
