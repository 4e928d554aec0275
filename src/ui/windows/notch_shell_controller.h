#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/notification_center.h"
#include "foundation/scheduler.h"
#include "platform/desktop/desktop_panel.h"
#include "platform/desktop/screen_list.h"
#include "ui/windows/notch_shell_geometry.h"
#include "ui/windows/notch_shell_state.h"

class QWidget;

namespace orvane {

namespace platform {
class DesktopAppearance;
}

class AnswerDisplay;
class PrompterModel;
class ReplyAssistant;
class SettingsWindowController;
class ShellAnimator;
class TranslationSessionStore;
class UserDefaults;
class WorkbenchModel;

// The notch shell: a frameless panel hanging from the top of the screen, a pill around the
// notch when collapsed and the notch pages when expanded. It expands and collapses with a
// spring, collapses on clicks outside it and on Escape, gives the notch to the answer window
// while that is on screen, and hands the notch to the answers when a session starts from the
// expanded live page. The composition root creates the one controller. Main thread only.
class NotchShellController final : public QObject {
  Q_OBJECT

 public:
  // Posted whenever an answer display is shown or hidden.
  static constexpr const char* kAnswerDisplayVisibilityDidChange =
      "Orvane.answerDisplayVisibilityDidChange";
  // A toggle this soon after an outside click collapsed the shell does nothing: the click was
  // most likely on the control that toggles.
  static constexpr Duration kOutsideCollapseGuard = std::chrono::milliseconds(250);
  // The settings window is built this long after the shell is first shown.
  static constexpr Duration kSettingsPrewarmDelay = std::chrono::milliseconds(1500);

  using PanelFactory = std::function<std::unique_ptr<platform::DesktopPanel>()>;
  // Builds the hosted view of the panel; none leaves the panel empty.
  using ViewFactory = std::function<void(platform::DesktopPanel& panel, NotchShellState& state)>;

  struct Dependencies {
    Scheduler& scheduler;
    NotificationCenter& notifications;
    const platform::ScreenList& screens;
    platform::PointerEvents& pointer;
    const platform::DesktopAppearance& appearance;
    ShellAnimator& animator;
    WorkbenchModel& workbench;
    AnswerDisplay& answers;
    PanelFactory makePanel;
    ViewFactory makeView = {};
    PrompterModel* prompter = nullptr;
    // Given the stores on show() and built ahead of the first opening.
    SettingsWindowController* settings = nullptr;
    // Told before a click outside our windows folds the shell: the keyboard stays where that
    // click put it.
    std::function<void()> userLeft = {};
  };

  explicit NotchShellController(Dependencies dependencies, QObject* parent = nullptr);
  ~NotchShellController() override;

  NotchShellState& state() { return state_; }
  WorkbenchModel& workbench() { return deps_.workbench; }

  // Builds and shows the collapsed shell, once; later calls do nothing.
  void show(TranslationSessionStore* session, ReplyAssistant* assistant);
  // Expands or collapses; nothing before show() or when already so.
  void setExpanded(bool expanded);
  void toggle();

  // Run at the end of the first show().
  void setLaunchHooks(std::function<void()> hooks) { launchHooks_ = std::move(hooks); }
  // The launch hooks: at the first show() the keys in `defaults` choose at most one action (a
  // demonstration, an editor, the settings window or opening the shell) and schedule it.
  // `defaults` must outlive the controller.
  void useLaunchHooks(UserDefaults& defaults, bool interviewTrace = interviewTraceSwitch());
  // ORVANE_INTERVIEW_TRACE set to "1", read once per process: counts as completed onboarding.
  static bool interviewTraceSwitch();
  // Run 1.5 s after the first show(), after the settings window has been built.
  void setSettingsPrewarm(std::function<void()> prewarm) { settingsPrewarm_ = std::move(prewarm); }

  // The screens changed: the frames are computed again on the same screen.
  void screenParametersChanged();

  platform::DesktopPanel* panel() const { return panel_.get(); }
  const ShellFrames& frames() const { return frames_; }

 private:
  void computeShellFrames();
  void applyCurrentFrame();
  void updatePanelVisibility();
  void installClickMonitors();
  void removeClickMonitors();
  void finishCollapse();
  void handleShellCancel();
  void handleOutsideClick();
  void handleLocalClick(const platform::LocalClick& click);
  void handleSessionChange();
  void handleStepChange();
  std::optional<platform::DisplayScreen> chooseScreen() const;
  void setPanelFrame(const platform::Rect& frame);
  void runDisplayDemo(const QString& demo, UserDefaults& defaults);
  void runLiveDemo(UserDefaults& defaults);

  Dependencies deps_;
  NotchShellState state_;
  std::unique_ptr<platform::DesktopPanel> panel_;
  std::optional<platform::DisplayScreen> screen_;
  ShellFrames frames_;
  std::unique_ptr<platform::MonitorToken> outsideClickMonitor_;
  std::unique_ptr<platform::MonitorToken> localClickMonitor_;
  std::vector<ObserverToken> observers_;
  std::optional<TimePoint> lastOutsideCollapse_;
  // The expansion asked for last, which the state reaches a turn or an animation later.
  bool expanding_ = false;
  bool wasRunning_ = false;
  bool sessionChangePending_ = false;
  bool stepChangePending_ = false;
  QPointer<TranslationSessionStore> session_;
  QPointer<ReplyAssistant> assist_;
  TimerHandle prewarmTimer_;
  std::function<void()> launchHooks_;
  TimerHandle launchHookTimer_;
  std::function<void()> settingsPrewarm_;
  // Work posted to the scheduler holds this weakly.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvane
