#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "foundation/scheduler.h"
#include "model/answer_display_mode.h"
#include "model/workbench_navigation.h"

// The one action the notch shell takes by itself a moment after its first show: a prepared
// demonstration, an editor sheet, the settings window or opening itself on a first launch.
namespace orvane {

class UserDefaults;

inline constexpr const char* kDisplayDemoKey = "orvane.display.demo";
inline constexpr const char* kShellDemoLiveKey = "orvane.shell.demoLive";
inline constexpr const char* kShellOpenSettingsKey = "orvane.shell.openSettings";
inline constexpr const char* kShellAutoExpandKey = "orvane.shell.autoExpand";
inline constexpr const char* kOnboardingCompletedKey = "orvane.onboarding.completed";
inline constexpr const char* kInterviewTraceVariable = "ORVANE_INTERVIEW_TRACE";

struct LaunchHookInputs {
  std::optional<QString> displayDemo;
  bool demoLive = false;
  std::optional<QString> openSettings;
  bool autoExpand = false;
  bool onboardingCompleted = false;
  bool interviewTrace = false;

  // Missing keys read as no string and false.
  static LaunchHookInputs read(const UserDefaults& defaults, bool interviewTrace);
};

enum class LaunchEditor { bank, persona, captions };

struct LaunchHookPlan {
  enum class Kind { none, displayDemo, liveDemo, openSettings, expand };
  Kind kind = Kind::none;
  Duration delay{};
  // The display demonstration's value.
  QString demo;
  // Presented at once, before the delayed expand.
  std::optional<LaunchEditor> editor;
  // For openSettings: the section as given, not folded; none opens at the current section.
  std::optional<SettingsSection> section;

  bool operator==(const LaunchHookPlan&) const = default;
};

LaunchHookPlan chooseLaunchHook(const LaunchHookInputs& inputs);

// What the display demonstration does with its value.
struct DisplayDemoAction {
  enum class Kind { nothing, openSettings, companies, showAnswerDisplay };
  Kind kind = Kind::nothing;
  std::optional<SettingsSection> section;
  std::optional<AnswerDisplayMode> displayMode;  // persisted, then shown

  bool operator==(const DisplayDemoAction&) const = default;
};

DisplayDemoAction displayDemoAction(const QString& demo);

}  // namespace orvane

namespace orvane {

// What the chosen hook acts through; every action is optional.
struct LaunchHookActions {
  std::function<void(bool)> setExpanded;
  std::function<void(LaunchEditor)> presentEditor;
  std::function<void(std::optional<SettingsSection>)> openSettings;
  std::function<void(const QString&)> runDisplayDemo;
  std::function<void()> runLiveDemo;
};

// Presents an editor at once and schedules the rest of `plan`; the returned timer is the
// delayed step (dropping it cancels the step).
[[nodiscard]] TimerHandle runLaunchHook(const LaunchHookPlan& plan, Scheduler& scheduler,
                                        LaunchHookActions actions);

}  // namespace orvane
