/*
 * Checks the launch hook in two halves. The choice, the demonstration values and the reading of
 * the keys are tested as plain functions that compare values; the run tests then feed chosen plans
 * to a manually advanced scheduler and compare the log of callbacks. Timing is therefore exact and
 * needs no real waiting.
 */
#include "ui/windows/launch_hooks.h"

#include <gtest/gtest.h>

#include <chrono>

#include "foundation/user_defaults.h"
#include "support/manual_scheduler_fixture.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using Kind = LaunchHookPlan::Kind;

// Starting point for cases where the first-launch rule must stay out: default inputs are not
// onboarded and would choose an expand by themselves.
LaunchHookInputs onboarded() {
  LaunchHookInputs inputs;
  inputs.onboardingCompleted = true;
  return inputs;
}

TEST(LaunchHooksTest, ChoiceTable) {
  // Onboarding is left incomplete too, so each lower branch would also apply and only precedence
  // can make the demonstration win.
  LaunchHookInputs everything;
  everything.displayDemo = QStringLiteral("window");
  everything.demoLive = true;
  everything.openSettings = QStringLiteral("bank");
  everything.autoExpand = true;

  // Carries a section as well, to show that the live demonstration beats openSettings.
  LaunchHookInputs live = onboarded();
  live.demoLive = true;
  live.openSettings = QStringLiteral("language");
  LaunchHookInputs bank = onboarded();
  bank.openSettings = QStringLiteral("bank");
  LaunchHookInputs language = onboarded();
  language.openSettings = QStringLiteral("language");
  LaunchHookInputs unknown = onboarded();
  unknown.openSettings = QStringLiteral("nonsense");
  LaunchHookInputs retired = onboarded();
  retired.openSettings = QStringLiteral("captionStyle");
  LaunchHookInputs firstLaunch;
  LaunchHookInputs traced;
  traced.interviewTrace = true;
  LaunchHookInputs autoExpand = onboarded();
  autoExpand.autoExpand = true;

  // The expected plans are filled by position: kind, delay, demo, editor, section. A bare {} is
  // the plan that does nothing.
  struct {
    const char* name;
    LaunchHookInputs inputs;
    LaunchHookPlan expected;
  } cases[] = {
      {"display demo wins", everything, {Kind::displayDemo, 800ms, "window", {}, {}}},
      {"live demo", live, {Kind::liveDemo, 600ms, {}, {}, {}}},
      {"bank editor then expand", bank, {Kind::expand, 600ms, {}, LaunchEditor::bank, {}}},
      {"language section",
       language,
       {Kind::openSettings, 600ms, {}, {}, SettingsSection::language}},
      {"unknown section", unknown, {Kind::openSettings, 600ms, {}, {}, std::nullopt}},
      {"retired section unfolded",
       retired,
       {Kind::openSettings, 600ms, {}, {}, SettingsSection::captionStyle}},
      {"first launch", firstLaunch, {Kind::expand, 600ms, {}, {}, {}}},
      {"trace counts as onboarded", traced, {}},
      {"auto expand", autoExpand, {Kind::expand, 600ms, {}, {}, {}}},
      {"nothing", onboarded(), {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chooseLaunchHook(c.inputs), c.expected) << c.name;
  }
}

TEST(LaunchHooksTest, DisplayDemoActions) {
  using A = DisplayDemoAction::Kind;
  // Expected values go by position: kind, section, display mode. "Window" beside "window" shows
  // that case matters.
  struct {
    const char* demo;
    DisplayDemoAction expected;
  } cases[] = {
      {"settings", {A::openSettings, SettingsSection::notch, {}}},
      {"companies", {A::companies, {}, {}}},
      {"notch", {A::showAnswerDisplay, {}, AnswerDisplayMode::notch}},
      {"window", {A::showAnswerDisplay, {}, AnswerDisplayMode::window}},
      {"captionBar", {A::showAnswerDisplay, {}, AnswerDisplayMode::captionBar}},
      {"voice", {A::openSettings, SettingsSection::voice, {}}},
      {"Window", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(displayDemoAction(QString::fromUtf8(c.demo)), c.expected) << c.demo;
  }
}

TEST(LaunchHooksTest, ReadsTheKeysStrictly) {
  auto defaults = UserDefaults::inMemory();
  LaunchHookInputs empty = LaunchHookInputs::read(*defaults, false);
  EXPECT_EQ(empty.displayDemo, std::nullopt);
  EXPECT_FALSE(empty.onboardingCompleted);
  defaults->set(kDisplayDemoKey, QStringLiteral("notch"));
  defaults->set(kShellAutoExpandKey, true);
  defaults->set(kOnboardingCompletedKey, true);
  // The trace flag is handed in by the caller and is not a stored key, so it is true here although
  // nothing was set for it.
  const LaunchHookInputs read = LaunchHookInputs::read(*defaults, true);
  EXPECT_EQ(read.displayDemo, QStringLiteral("notch"));
  EXPECT_TRUE(read.autoExpand);
  EXPECT_TRUE(read.onboardingCompleted);
  EXPECT_TRUE(read.interviewTrace);
}

// Writes each callback to a log, so that a test checks order and arguments in one comparison.
class LaunchHookRunTest : public test::ManualSchedulerTest {
 protected:
  LaunchHookActions record() {
    // The lambdas must stand in the member order of LaunchHookActions, as they are matched by
    // position. The bool is formatted as a number, hence "expand 1", and the editor as its enum
    // value, hence "editor 0" for bank.
    return {[this](bool expanded) { log << QStringLiteral("expand %1").arg(expanded); },
            [this](LaunchEditor editor) { log << QStringLiteral("editor %1").arg(int(editor)); },
            [this](std::optional<SettingsSection> section) {
              log << QStringLiteral("settings ") +
                         (section ? toRaw(*section) : QStringLiteral("-"));
            },
            [this](const QString& demo) { log << QStringLiteral("demo ") + demo; },
            [this] { log << QStringLiteral("live"); }};
  }
  QStringList log;
};

TEST_F(LaunchHookRunTest, FirstLaunchExpandsAfterSixTenths) {
  // The handle is kept in a local, since dropping it would cancel the step.
  TimerHandle timer = runLaunchHook(chooseLaunchHook({}), scheduler, record());
  // Stops 10 ms short of the 600 ms delay; the next advance completes it.
  advance(0.59);
  EXPECT_TRUE(log.isEmpty());
  advance(0.01);
  EXPECT_EQ(log, QStringList{QStringLiteral("expand 1")});
}

TEST_F(LaunchHookRunTest, EditorAtOnceThenExpand) {
  LaunchHookInputs inputs = onboarded();
  inputs.openSettings = QStringLiteral("bank");
  TimerHandle timer = runLaunchHook(chooseLaunchHook(inputs), scheduler, record());
  // Checked before time advances at all: the editor does not wait for the scheduler.
  EXPECT_EQ(log, QStringList{QStringLiteral("editor 0")});
  advance(0.6);
  EXPECT_EQ(log, (QStringList{QStringLiteral("editor 0"), QStringLiteral("expand 1")}));
}

TEST_F(LaunchHookRunTest, DisplayDemoAfterEightTenthsAndNothingElse) {
  LaunchHookInputs inputs;
  inputs.displayDemo = QStringLiteral("captionBar");
  inputs.autoExpand = true;
  TimerHandle timer = runLaunchHook(chooseLaunchHook(inputs), scheduler, record());
  // 0.7 s lies past the 600 ms of the other hooks but before the 800 ms of this one, so a wrongly
  // chosen expand would show up here.
  advance(0.7);
  EXPECT_TRUE(log.isEmpty());
  advance(5);
  EXPECT_EQ(log, QStringList{QStringLiteral("demo captionBar")});
}

TEST_F(LaunchHookRunTest, NothingChosenSchedulesNothing) {
  TimerHandle timer = runLaunchHook(chooseLaunchHook(onboarded()), scheduler, record());
  advance(5);
  EXPECT_TRUE(log.isEmpty());
}

}  // namespace
}  // namespace orvane
