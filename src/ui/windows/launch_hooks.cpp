/*
 * Turns a few stored settings into at most one action that the shell takes shortly after launch.
 * The settings are read into plain inputs, chooseLaunchHook picks one plan from them by a fixed
 * precedence, and runLaunchHook carries it out through the callbacks it is given. Choosing touches
 * neither clock nor UI, so plans can be compared as values. The string of a display demonstration
 * travels unparsed in the plan; displayDemoAction interprets it separately.
 */
#include "ui/windows/launch_hooks.h"

#include <chrono>

#include "foundation/user_defaults.h"
#include "model/answer_display_mode.h"

namespace orvane {

using namespace std::chrono_literals;

namespace {
constexpr Duration kDisplayDemoDelay = 800ms;
constexpr Duration kHookDelay = 600ms;

// Matches exactly, case included; no match tells chooseLaunchHook to try the string as a settings
// section instead.
std::optional<LaunchEditor> editorFromRaw(const QString& raw) {
  if (raw == QLatin1String("bank")) return LaunchEditor::bank;
  if (raw == QLatin1String("persona")) return LaunchEditor::persona;
  if (raw == QLatin1String("captions")) return LaunchEditor::captions;
  return std::nullopt;
}
}  // namespace

LaunchHookInputs LaunchHookInputs::read(const UserDefaults& defaults, bool interviewTrace) {
  LaunchHookInputs inputs;
  inputs.displayDemo = defaults.stringValue(kDisplayDemoKey);
  inputs.demoLive = defaults.boolValue(kShellDemoLiveKey).value_or(false);
  inputs.openSettings = defaults.stringValue(kShellOpenSettingsKey);
  inputs.autoExpand = defaults.boolValue(kShellAutoExpandKey).value_or(false);
  inputs.onboardingCompleted = defaults.boolValue(kOnboardingCompletedKey).value_or(false);
  inputs.interviewTrace = interviewTrace;
  return inputs;
}

LaunchHookPlan chooseLaunchHook(const LaunchHookInputs& inputs) {
  // A traced run counts as onboarded, so a fresh profile does not expand by itself; autoExpand
  // still can.
  const bool needsOnboarding = !inputs.interviewTrace && !inputs.onboardingCompleted;
  LaunchHookPlan plan;
  // The order of the branches is the precedence. Presence decides here, not content: a value that
  // displayDemoAction does not know still shuts out the later branches.
  if (inputs.displayDemo) {
    plan.kind = LaunchHookPlan::Kind::displayDemo;
    plan.delay = kDisplayDemoDelay;
    plan.demo = *inputs.displayDemo;
  } else if (inputs.demoLive) {
    plan.kind = LaunchHookPlan::Kind::liveDemo;
    plan.delay = kHookDelay;
  } else if (inputs.openSettings) {
    plan.delay = kHookDelay;
    // Editors come before sections: "bank" gives an expand with an editor, "language" a settings
    // plan with that section.
    plan.editor = editorFromRaw(*inputs.openSettings);
    if (plan.editor) {
      plan.kind = LaunchHookPlan::Kind::expand;
    } else {
      plan.kind = LaunchHookPlan::Kind::openSettings;
      plan.section = settingsSectionFromRaw(*inputs.openSettings);
    }
  } else if (needsOnboarding || inputs.autoExpand) {
    plan.kind = LaunchHookPlan::Kind::expand;
    plan.delay = kHookDelay;
  }
  return plan;
}

// The two fixed words are tested first, then display modes, then sections, so a string valid as
// both of the latter is read as a display mode.
DisplayDemoAction displayDemoAction(const QString& demo) {
  DisplayDemoAction action;
  if (demo == QLatin1String("settings")) {
    action.kind = DisplayDemoAction::Kind::openSettings;
    action.section = SettingsSection::notch;
  } else if (demo == QLatin1String("companies")) {
    action.kind = DisplayDemoAction::Kind::companies;
  } else if (auto mode = answerDisplayModeFromRaw(demo)) {
    action.kind = DisplayDemoAction::Kind::showAnswerDisplay;
    action.displayMode = mode;
  } else if (auto section = settingsSectionFromRaw(demo)) {
    action.kind = DisplayDemoAction::Kind::openSettings;
    action.section = section;
  }
  return action;
}

}  // namespace orvane

namespace orvane {

TimerHandle runLaunchHook(const LaunchHookPlan& plan, Scheduler& scheduler,
                          LaunchHookActions actions) {
  if (plan.kind == LaunchHookPlan::Kind::none) return {};
  // Must come before the lambda below, which moves `actions` away.
  if (plan.editor && actions.presentEditor) actions.presentEditor(*plan.editor);
  // Plan and actions are captured by value, because the caller's plan may be gone when the delay
  // ends.
  return scheduler.after(plan.delay, [plan, actions = std::move(actions)] {
    switch (plan.kind) {
      case LaunchHookPlan::Kind::none:
        break;
      case LaunchHookPlan::Kind::displayDemo:
        if (actions.runDisplayDemo) actions.runDisplayDemo(plan.demo);
        break;
      case LaunchHookPlan::Kind::liveDemo:
        if (actions.runLiveDemo) actions.runLiveDemo();
        break;
      case LaunchHookPlan::Kind::openSettings:
        if (actions.openSettings) actions.openSettings(plan.section);
        break;
      case LaunchHookPlan::Kind::expand:
        if (actions.setExpanded) actions.setExpanded(true);
        break;
    }
  });
}

}  // namespace orvane
