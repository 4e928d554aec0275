/*
 * Runs the shell panel at the notch: where it sits, when it opens and closes, and when it makes
 * way for the answers. show() builds the panel once and connects session, workbench and visibility
 * changes to it. setExpanded() is the single way to open or close; hot spots, clicks, cancel,
 * demos and session starts all come through it. It keeps two flags: expanding_ holds what was last
 * asked, while the state's expanded flag follows as the content opens or closes. Late callbacks
 * compare the two before they act.
 */
#include "ui/windows/notch_shell_controller.h"

#include <algorithm>
#include <cmath>

#include "foundation/env.h"
#include "foundation/user_defaults.h"
#include "model/answer_display_mode.h"
#include "platform/desktop/desktop_appearance.h"
#include "session/translation_session_store.h"
#include "ui/windows/answer_display.h"
#include "ui/windows/launch_hooks.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/reply_assistant.h"
#include "ui/windows/settings_window_controller.h"
#include "ui/windows/shell_animator.h"
#include "ui/windows/workbench_model.h"

namespace orvane {

namespace {

// Frames closer than a point to the current one are not set again.
bool nearlyEqual(const platform::Rect& a, const platform::Rect& b) {
  // All four values must be within a point: a frame moved by 0.4 is left alone, one moved by 1 is
  // set.
  return std::abs(a.x - b.x) < 1 && std::abs(a.y - b.y) < 1 && std::abs(a.width - b.width) < 1 &&
         std::abs(a.height - b.height) < 1;
}

}  // namespace

NotchShellController::NotchShellController(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {}

NotchShellController::~NotchShellController() { *alive_ = false; }

std::optional<platform::DisplayScreen> NotchShellController::chooseScreen() const {
  const auto [x, y] = deps_.pointer.location();
  return chooseShellScreen(deps_.screens, {x, y});
}

void NotchShellController::show(TranslationSessionStore* session, ReplyAssistant* assistant) {
  // Only the first call counts; a later one changes neither the panel nor the session and
  // assistant in use.
  if (panel_) return;
  session_ = session;
  assist_ = assistant;
  if (deps_.prompter) deps_.prompter->setSession(session);
  if (deps_.settings) deps_.settings->setStores(session, assistant);
  screen_ = chooseScreen();
  panel_ = deps_.makePanel();
  panel_->onCancel = [this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) handleShellCancel();
  };
  if (deps_.makeView) deps_.makeView(*panel_, state_);
  // The frames must be computed before the next line uses the collapsed one.
  computeShellFrames();
  panel_->setFrame(frames_.collapsed);
  updatePanelVisibility();
  // The answer panel and the collapsed shell share the notch, so the choice of which is in front
  // is made again whenever the answers appear or go.
  observers_.push_back(deps_.notifications.addObserver(
      kAnswerDisplayVisibilityDidChange, [this](const auto&...) { updatePanelVisibility(); }));

  // Changes that arrive within one turn are handled once, with the values of that later turn.
  const auto queueSessionChange = [this] {
    // If starting ends and running begins in one turn, the first signal posts the work and the
    // second finds it pending, so the handler sees both new values together.
    if (sessionChangePending_) return;
    sessionChangePending_ = true;
    // The posted work holds a weak pointer and does nothing once the controller's own pointer is
    // gone.
    deps_.scheduler.post([this, alive = std::weak_ptr<bool>(alive_)] {
      if (!alive.lock()) return;
      sessionChangePending_ = false;
      handleSessionChange();
    });
  };
  if (session) {
    connect(session, &TranslationSessionStore::isRunningChanged, this, queueSessionChange);
    connect(session, &TranslationSessionStore::isStartingChanged, this, queueSessionChange);
    connect(session, &TranslationSessionStore::isPausedChanged, this, queueSessionChange);
  }
  connect(&deps_.workbench, &WorkbenchModel::stepChanged, this, [this] {
    if (stepChangePending_) return;
    stepChangePending_ = true;
    deps_.scheduler.post([this, alive = std::weak_ptr<bool>(alive_)] {
      if (!alive.lock()) return;
      // Cleared before the handler runs, so a step change made by the handler itself is queued
      // again and not lost.
      stepChangePending_ = false;
      handleStepChange();
    });
  });
  prewarmTimer_ = deps_.scheduler.after(kSettingsPrewarmDelay, [this] {
    if (deps_.settings) deps_.settings->prepareWindow();
    if (settingsPrewarm_) settingsPrewarm_();
  });
  // Run last, because a hook may expand the shell and setExpanded() ignores requests while there
  // is no panel.
  if (launchHooks_) launchHooks_();
}

void NotchShellController::screenParametersChanged() {
  if (!panel_) return;
  computeShellFrames();
  applyCurrentFrame();
}

void NotchShellController::computeShellFrames() {
  // The screen picked earlier is kept, so moving the pointer to another screen does not shift the
  // panel. If none can be found, the previous frames stay.
  const auto screen = screen_ ? screen_ : chooseScreen();
  if (!screen) return;
  // The geometry depends on the workbench step, which is why a step change computes it again.
  const ShellGeometry geometry = computeShellGeometry(*screen, deps_.workbench.step());
  frames_ = geometry.frames;
  state_.setTopBandHeight(geometry.topBandHeight);
  state_.setNotchWidth(geometry.notchWidth);
  state_.setCollapsedSize(geometry.collapsedSize);
  state_.setExpandedSize(geometry.expandedSize);
}

void NotchShellController::setPanelFrame(const platform::Rect& frame) {
  if (!panel_ || nearlyEqual(panel_->frame(), frame)) return;
  panel_->setFrame(frame);
}

void NotchShellController::applyCurrentFrame() {
  // Follows the request and not the drawn state, as the panel must be large before its content
  // opens.
  setPanelFrame(expanding_ ? frames_.expanded : frames_.collapsed);
}

void NotchShellController::updatePanelVisibility() {
  // An expanded shell stays in front whatever the answer panel does; finishCollapse() makes the
  // choice again afterwards.
  if (!panel_ || expanding_) return;
  if (deps_.answers.isNotchPanelVisible()) {
    panel_->orderOut();
  } else {
    panel_->orderFront();
  }
}

void NotchShellController::setExpanded(bool expanded) {
  // The state follows an expansion a turn later and a collapse once its content closed: what was
  // asked last decides, so that neither undoes a newer request.
  if (!panel_ || expanded == expanding_) return;
  expanding_ = expanded;
  // Told before the frame changes: the answer panel gives way before the shell grows over it, and
  // returns as soon as a collapse is asked.
  deps_.answers.setYieldingToShell(expanded);
  if (expanded) {
    // Picked afresh for each expansion, so the shell opens on the screen chosen by the pointer's
    // present position.
    screen_ = chooseScreen();
    computeShellFrames();
    panel_->setAllowsFocus(true);
    setPanelFrame(frames_.expanded);
    panel_->orderFront();
    panel_->activate();
    installClickMonitors();
    if (deps_.appearance.reducesMotion()) {
      state_.setExpanded(true);
    } else {
      // The panel has its expanded frame and is in front before the content opens.
      deps_.scheduler.post([this, alive = std::weak_ptr<bool>(alive_)] {
        // A collapse asked before this turn has cleared the flag, and then the content must not
        // open.
        if (!alive.lock() || !expanding_) return;
        deps_.animator.animate([this] { state_.setExpanded(true); }, {});
      });
    }
    return;
  }
  removeClickMonitors();
  if (deps_.appearance.reducesMotion() || !state_.isExpanded()) {
    // Also a collapse asked before the content began to open: nothing to close.
    state_.setExpanded(false);
    finishCollapse();
    return;
  }
  // The panel keeps its expanded frame until the content has closed.
  deps_.animator.animate([this] { state_.setExpanded(false); },
                         [this, alive = std::weak_ptr<bool>(alive_)] {
                           // Runs only once the animation ends; by then a new expansion may have
                           // been asked, which finishCollapse() checks.
                           if (alive.lock()) finishCollapse();
                         });
}

void NotchShellController::toggle() {
  // A click outside collapses the shell, and the same click may also reach toggle(). Without this
  // guard the shell would open again at once.
  if (!expanding_ && lastOutsideCollapse_ &&
      deps_.scheduler.now() - *lastOutsideCollapse_ < kOutsideCollapseGuard) {
    return;
  }
  setExpanded(!expanding_);
}

void NotchShellController::finishCollapse() {
  // An expansion asked while the content closed keeps the panel in front with the keyboard.
  if (!panel_ || expanding_ || state_.isExpanded()) return;
  // Focus is given up only here, after the content has closed, and the panel shrinks before its
  // visibility is decided.
  panel_->setAllowsFocus(false);
  applyCurrentFrame();
  updatePanelVisibility();
}

void NotchShellController::handleShellCancel() {
  // A cancel while collapsed, or already collapsing, does nothing.
  if (!expanding_) return;
  setExpanded(false);
  panel_->deactivate();
}

void NotchShellController::installClickMonitors() {
  const std::weak_ptr<bool> alive = alive_;
  // Each monitor is installed only if it is not there yet, so a click is not reported twice.
  if (!outsideClickMonitor_) {
    outsideClickMonitor_ = deps_.pointer.monitorOutsideClicks([this, alive] {
      // The pointer is read when the work runs, as the click's own position may be stale.
      deps_.scheduler.post([this, alive] {
        if (alive.lock()) handleOutsideClick();
      });
    });
  }
  if (!localClickMonitor_) {
    localClickMonitor_ =
        deps_.pointer.monitorLocalClicks([this, alive](const platform::LocalClick& click) {
          if (alive.lock()) handleLocalClick(click);
        });
  }
}

// Called at the start of a collapse, so clicks are watched only while the shell is asked to be
// open.
void NotchShellController::removeClickMonitors() {
  outsideClickMonitor_.reset();
  localClickMonitor_.reset();
}

void NotchShellController::handleOutsideClick() {
  // The work was posted, so the shell may have been collapsed between the click and this turn.
  if (!panel_ || !expanding_) return;
  const auto [x, y] = deps_.pointer.location();
  const platform::Rect frame = panel_->frame();
  // The edges count as inside: with a frame from 100 to 760, a pointer at x = 760 does not
  // collapse the shell.
  if (x >= frame.minX() && x <= frame.maxX() && y >= frame.minY() && y <= frame.maxY()) return;
  if (deps_.userLeft) deps_.userLeft();
  // Stamped before the collapse, so that a toggle() arriving right after it finds the time.
  lastOutsideCollapse_ = deps_.scheduler.now();
  setExpanded(false);
}

void NotchShellController::handleLocalClick(const platform::LocalClick& click) {
  // A click in the shell itself, in a transient window or with no window id leaves the shell open.
  // Any other window of the application collapses it, without the userLeft callback that an
  // outside click makes.
  if (!panel_ || click.windowId == 0 || click.windowId == panel_->windowId() || click.isTransient) {
    return;
  }
  lastOutsideCollapse_ = deps_.scheduler.now();
  setExpanded(false);
}

void NotchShellController::handleSessionChange() {
  if (!session_ || !assist_) return;
  if (deps_.prompter) {
    deps_.prompter->updateCaptureClock(session_->isRunning(), session_->isPaused(),
                                       deps_.scheduler.now());
  }
  // Starting already counts as active, so the answers appear at the start and not only once the
  // session runs.
  const bool active = session_->isRunning() || session_->isStarting();
  if (!active) {
    // Reset when the session is inactive, so the next start hands over again.
    wasRunning_ = false;
    return;
  }
  // A start on the live step hands over to the answers, whether it came from the open panel, the
  // tray, a shortcut or the answers' own row.
  if (!wasRunning_ && deps_.workbench.step() == WorkbenchStep::live) {
    // Shown while the shell still covers the notch; the collapse that follows ends the yielding
    // and reveals the answers.
    deps_.answers.showAnswerDisplay(assist_);
    setExpanded(false);
  }
  // Set on any step, so moving to the live step in the middle of a session does not hand over.
  wasRunning_ = true;
}

void NotchShellController::handleStepChange() {
  // Nothing to do while collapsed, because the next expansion computes the frames for the step of
  // that time.
  if (!expanding_) return;
  computeShellFrames();
  setPanelFrame(frames_.expanded);
}

bool NotchShellController::interviewTraceSwitch() {
  // Read once per process; changing the variable later has no effect.
  static const bool on = env::equals(kInterviewTraceVariable, QStringLiteral("1"));
  return on;
}

void NotchShellController::useLaunchHooks(UserDefaults& defaults, bool interviewTrace) {
  // The hook keeps a reference to the defaults, which must live at least until show() has run it.
  // The stored inputs are read at that time and not here.
  setLaunchHooks([this, &defaults, interviewTrace] {
    const std::weak_ptr<bool> alive = alive_;
    const LaunchHookPlan plan = chooseLaunchHook(LaunchHookInputs::read(defaults, interviewTrace));
    LaunchHookActions actions;
    actions.setExpanded = [this, alive](bool expanded) {
      if (alive.lock()) setExpanded(expanded);
    };
    actions.presentEditor = [this](LaunchEditor editor) {
      switch (editor) {
        case LaunchEditor::bank:
          deps_.workbench.setBankEditorPresented(true);
          break;
        case LaunchEditor::persona:
          deps_.workbench.setPersonaEditorPresented(true);
          break;
        case LaunchEditor::captions:
          deps_.workbench.setCaptionsPresented(true);
          break;
      }
    };
    // The section as given: a retired one reaches the settings window unfolded.
    actions.openSettings = [this, alive](std::optional<SettingsSection> section) {
      if (alive.lock() && deps_.settings) deps_.settings->open(section);
    };
    actions.runDisplayDemo = [this, alive, &defaults](const QString& demo) {
      if (alive.lock()) runDisplayDemo(demo, defaults);
    };
    actions.runLiveDemo = [this, alive, &defaults] {
      if (alive.lock()) runLiveDemo(defaults);
    };
    // Kept in a member, as the chosen action may run later than this call.
    launchHookTimer_ = runLaunchHook(plan, deps_.scheduler, std::move(actions));
  });
}

void NotchShellController::runDisplayDemo(const QString& demo, UserDefaults& defaults) {
  if (!assist_) return;
  // Applied before the action is chosen, so it holds even for a demo name that leads to no action.
  if (deps_.prompter) deps_.prompter->setForcesSample(true);
  const DisplayDemoAction action = displayDemoAction(demo);
  switch (action.kind) {
    case DisplayDemoAction::Kind::nothing:
      return;
    case DisplayDemoAction::Kind::openSettings:
      if (deps_.settings) deps_.settings->open(action.section);
      return;
    case DisplayDemoAction::Kind::companies:
      if (deps_.workbench.step() != WorkbenchStep::companies) {
        deps_.workbench.setStep(WorkbenchStep::companies);
      }
      setExpanded(true);
      return;
    case DisplayDemoAction::Kind::showAnswerDisplay:
      // Stored first, because the answer display looks up its form in the defaults. This kind of
      // action must carry a display mode, as it is dereferenced unchecked.
      persistAnswerDisplayMode(*action.displayMode, defaults);
      deps_.answers.showAnswerDisplay(assist_);
      return;
  }
}

void NotchShellController::runLiveDemo(UserDefaults& defaults) {
  if (!assist_) return;
  if (deps_.workbench.step() != WorkbenchStep::live) deps_.workbench.setStep(WorkbenchStep::live);
  persistAnswerDisplayMode(AnswerDisplayMode::notch, defaults);
  deps_.answers.showAnswerDisplay(assist_);
  deps_.notifications.post(QString::fromLatin1(kAnswerDisplayVisibilityDidChange));
  const QList<AssistBankEntry> bank = assist_->bankEntries();
  // Prefers the first entry that has points and falls back to the first of all. With entries 1 (no
  // points) and 2 (points) it chooses 2; an empty bank chooses nothing.
  const auto withPoints = std::find_if(
      bank.begin(), bank.end(), [](const AssistBankEntry& entry) { return entry.hasPoints; });
  if (withPoints != bank.end()) {
    assist_->chooseBankEntry(withPoints->id);
  } else if (!bank.isEmpty()) {
    assist_->chooseBankEntry(bank.first().id);
  }
  updatePanelVisibility();
}

}  // namespace orvane
