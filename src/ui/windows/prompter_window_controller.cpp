/*
 * Runs the life of one panel at a time, as the floating window or the caption bar. show() builds
 * or reuses the panel, gives it fresh content, places it, takes the shortcuts and starts a
 * repeating tick; hide() undoes this in an order that keeps the panel from calling back. Frame
 * changes come from the user or from this class, and a flag raised around its own changes keeps
 * them from being saved as the user's. The tick follows the pointer, notices when a drag ends and
 * brings the panel back onto a screen. Work that runs later holds a weak token and does nothing
 * once the controller is gone.
 */
#include "ui/windows/prompter_window_controller.h"

#include "foundation/user_defaults.h"
#include "model/display_frames.h"
#include "model/display_preferences.h"
#include "session/translation_session_store.h"
#include "ui/windows/notch_shell_controller.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/prompter_shortcuts.h"
#include "ui/windows/reply_assistant.h"

namespace orvane {

using platform::Rect;

PrompterWindowController::PrompterWindowController(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {}

// Unlike hide(), this leaves the model's selection alone and posts nothing. The panel is destroyed
// with the members after this body, so its callbacks are cleared first.
PrompterWindowController::~PrompterWindowController() {
  *alive_ = false;
  deps_.shortcuts.release(this);
  observers_.clear();
  applier_.reset();
  sizer_.reset();
  if (panel_) {
    panel_->onFrameChanged = nullptr;
    panel_->onClose = nullptr;
  }
}

// None in the window form, because only the caption bar has a sizer.
std::optional<Rect> PrompterWindowController::userFrame() const {
  if (!sizer_) return std::nullopt;
  return sizer_->userFrame();
}

std::vector<Rect> PrompterWindowController::visibleFrames() const {
  std::vector<Rect> frames;
  for (const platform::DisplayScreen& screen : deps_.screens.screens()) {
    frames.push_back(screen.visibleFrame);
  }
  return frames;
}

// The sizer asks this before it changes the frame. The two flags stay set until a tick sees the
// button up, so this can remain true for a moment after the release.
bool PrompterWindowController::isUserInteracting() const {
  return isDragging_ || isGripResizing_ || (deps_.isLeftButtonDown && deps_.isLeftButtonDown());
}

// Both hosts move the same panel; `resizing` decides which flag a frame change raises and how
// small the panel may get.
FloatingFrameHost PrompterWindowController::frameHost(bool resizing) {
  const std::weak_ptr<bool> alive = alive_;
  FloatingFrameHost host;
  host.frame = [this, alive] { return alive.lock() && panel_ ? panel_->frame() : Rect{}; };
  host.setFrame = [this, alive, resizing](const Rect& frame) {
    if (!alive.lock() || !panel_) return;
    (resizing ? isGripResizing_ : isDragging_) = true;
    // The flag is raised before this call because the panel may report the change from inside it,
    // and frameChanged() passes isGripResizing_ on to the sizer.
    panel_->setFrame(frame);
  };
  host.visibleFrame = [this, alive]() -> std::optional<Rect> {
    if (!alive.lock() || !panel_) return std::nullopt;
    const auto frames = visibleFrames();
    if (frames.empty()) return std::nullopt;
    return bestVisibleFrame(panel_->frame(), frames, std::nullopt);
  };
  // The form is captured by value. That holds because a change of form goes through show(), which
  // builds new hosts.
  const AnswerDisplayMode mode = mode_.value_or(AnswerDisplayMode::window);
  host.minimumSize = [mode, resizing] {
    // The grip of the caption bar may go down to 280 x 90; the clamp's floor still holds.
    return resizing ? platform::Size{280, 90} : minimumWindowSize(mode);
  };
  return host;
}

// Ending and pausing are bound to the session the model has at this moment and do nothing once it
// is destroyed. A later session is reached only through newly built actions, which each show()
// hands to the root view.
PrompterControlActions PrompterWindowController::controlActions() {
  const std::weak_ptr<bool> alive = alive_;
  PrompterControlActions actions;
  actions.endSession = [session = QPointer<TranslationSessionStore>(deps_.model.session())] {
    if (session && (session->isRunning() || session->isStarting() || session->isPaused())) {
      session->stopIfActive();
    }
  };
  actions.setMode = [this, alive](AnswerDisplayMode mode) {
    // Posted because showing another form can end in hide(), which destroys the content the call
    // came from. The form is stored first, since showAnswerDisplay goes by the stored value.
    deps_.scheduler.post([this, alive, mode, assist = assist_] {
      if (!alive.lock()) return;
      persistAnswerDisplayMode(mode, deps_.defaults);
      if (deps_.showAnswerDisplay) deps_.showAnswerDisplay(assist);
      deps_.notifications.post(
          QString::fromLatin1(NotchShellController::kAnswerDisplayVisibilityDidChange));
    });
  };
  actions.openSettings = [this, alive] {
    if (alive.lock() && deps_.openSettings) deps_.openSettings();
  };
  actions.quit = [this, alive] {
    deps_.scheduler.post([this, alive] {
      if (alive.lock() && deps_.requestQuit) deps_.requestQuit();
    });
  };
  actions.togglePause = [session = QPointer<TranslationSessionStore>(deps_.model.session())] {
    if (!session) return;
    // Paused is tested before running; a session that is neither is left alone.
    if (session->isPaused()) {
      session->resumeSession();
    } else if (session->isRunning()) {
      session->pauseSession();
    }
  };
  return actions;
}

// The same form keeps its panel and frame and only gets new content, while another form starts
// from a new panel. The notch form returns before anything is touched.
void PrompterWindowController::show(AnswerDisplayMode mode, ReplyAssistant* assistant) {
  if (mode == AnswerDisplayMode::notch) return;
  // With nothing shown mode_ is empty and differs from either form, so hide() also runs before a
  // first show and clears a leftover rescue phrase.
  if (mode_ != mode) hide();
  assist_ = assistant;
  mode_ = mode;
  const bool isNew = !panel_;
  const std::weak_ptr<bool> alive = alive_;
  if (isNew) {
    panel_ = deps_.makePanel(mode);
    panel_->onFrameChanged = [this, alive] {
      if (alive.lock()) frameChanged();
    };
    // On a later turn: the panel is still inside its own close event now.
    panel_->onClose = [this, alive] {
      // hide() clears this very callback and destroys the panel, so neither may happen while the
      // callback is running.
      deps_.scheduler.post([this, alive] {
        if (!alive.lock()) return;
        hide();
        deps_.notifications.post(
            QString::fromLatin1(NotchShellController::kAnswerDisplayVisibilityDidChange));
      });
    };
    // Only the caption bar grows for its answer. The sizer's callbacks carry no weak token and
    // rely on the sizer being owned here.
    if (mode == AnswerDisplayMode::captionBar) {
      sizer_ = std::make_unique<CaptionBarSizer>(
          deps_.scheduler, CaptionBarSizer::Window{
                               .frame = [this] { return panel_ ? panel_->frame() : Rect{}; },
                               .setFrame = [this](const Rect& frame) { applyFrame(frame); },
                               .visibleFrames = [this] { return visibleFrames(); },
                               .isUserInteracting = [this] { return isUserInteracting(); },
                               .saveUserFrame =
                                   [this](const Rect& frame) {
                                     storeDisplayFrame(frame, AnswerDisplayMode::captionBar,
                                                       deps_.defaults);
                                   },
                           });
    }
  }
  if (deps_.makeRoot) {
    PrompterViewContext context;
    context.mode = mode;
    context.assistant = assistant;
    context.model = &deps_.model;
    context.actions = controlActions();
    context.shortcuts = &deps_.shortcuts;
    context.dragHost = frameHost(false);
    context.gripHost = frameHost(true);
    context.reportBarNeed = [this, alive](double height) {
      if (alive.lock()) reportBarNeed(height);
    };
    panel_->setContent(deps_.makeRoot(context));
  }
  // Placed before the preferences are applied, because their refit starts from the panel's current
  // frame.
  if (isNew) placeNewPanel();
  applyDisplayPreferences();
  // hide() empties the list, so a repeated show of the same form does not observe twice.
  if (observers_.empty()) {
    observers_.push_back(deps_.notifications.addObserver(displayPreferencesDidChangeNotification(),
                                                         [this, alive](const QVariantMap&) {
                                                           if (alive.lock() && applier_)
                                                             applier_->request();
                                                         }));
  }
  // The coalescer survives hide(), which only cancels its pending request, and serves later panels
  // too.
  if (!applier_) {
    applier_ = std::make_unique<RefitCoalescer>(deps_.scheduler, [this, alive] {
      if (alive.lock()) applyDisplayPreferences();
    });
  }
  scheduleHover();
  // This window has no collapsed state, so toggle and reveal both just bring it to the front.
  const auto bringToFront = [this, alive] {
    if (alive.lock() && panel_) panel_->orderFront();
  };
  deps_.shortcuts.install(this, assistant, bringToFront, bringToFront);
  panel_->orderFront();
  deps_.notifications.post(
      QString::fromLatin1(NotchShellController::kAnswerDisplayVisibilityDidChange));
}

// Posts no visibility notification itself; the close handler does that, and show() posts once when
// it switches forms.
void PrompterWindowController::hide() {
  deps_.shortcuts.release(this);
  // Only the rescue phrase is dropped, so the next show opens on the same tab.
  NotchAnswerSelection selection = deps_.model.selection();
  selection.rescue.reset();
  deps_.model.setSelection(selection);
  hoverTimer_.cancel();
  if (deps_.model.controlsVisible()) deps_.model.setControlsVisible(false);
  if (applier_) applier_->cancel();
  for (ObserverToken& token : observers_) deps_.notifications.removeObserver(token);
  observers_.clear();
  if (panel_) {
    // The callbacks go first, so that ordering out or destroying the panel cannot lead back into
    // this class.
    panel_->onFrameChanged = nullptr;
    panel_->onClose = nullptr;
    panel_->orderOut();
    panel_->setContent(nullptr);
    panel_.reset();
  }
  sizer_.reset();
  mode_.reset();
  isDragging_ = false;
  isGripResizing_ = false;
}

// Also used when the saved frame of a shown panel is reset. A saved frame is fitted to the present
// screens; without one the size comes from the model's layout and the place from the chosen
// screen.
void PrompterWindowController::placeNewPanel() {
  if (!panel_ || !mode_) return;
  const AnswerDisplayMode mode = *mode_;
  const auto frames = visibleFrames();
  Rect frame;
  if (const auto saved = loadDisplayFrame(mode, deps_.defaults)) {
    frame = fitFrameToBestScreen(*saved, frames, minimumWindowSize(mode));
  } else {
    const PrompterLayout layout = deps_.model.layout(mode);
    const DisplayPreferences preferences = loadDisplayPreferences(deps_.defaults);
    const auto [x, y] = deps_.pointer.location();
    const auto screen = prompterScreen(preferences.screen, deps_.screens, {x, y});
    // Without any screen the panel stays where it is.
    if (!screen) return;
    frame = defaultPanelFrame(mode, {layout.width, layout.height}, screen->visibleFrame);
  }
  applyFrame(frame);
  // Makes this frame the user's own, the one growth starts from and returns to.
  if (sizer_) sizer_->placed(frame);
}

// frameChanged() ignores reports while the flag is up, so placing, growing and refitting are not
// taken for the user's moves.
void PrompterWindowController::applyFrame(const Rect& frame) {
  if (!panel_) return;
  isApplyingFrame_ = true;
  panel_->setFrame(frame);
  isApplyingFrame_ = false;
}

// The always-on-top preference matters only to the window form; the caption bar has one fixed
// level.
void PrompterWindowController::applyDisplayPreferences() {
  if (!panel_ || !mode_) return;
  const DisplayPreferences preferences = loadDisplayPreferences(deps_.defaults);
  if (*mode_ == AnswerDisplayMode::captionBar) {
    panel_->setLevel(PrompterPanelLevel::aboveMenuBar);
  } else {
    panel_->setLevel(preferences.windowAlwaysOnTop ? PrompterPanelLevel::floating
                                                   : PrompterPanelLevel::normal);
  }
  refit();
}

void PrompterWindowController::refit() {
  if (!panel_ || !mode_) return;
  const AnswerDisplayMode mode = *mode_;
  const auto frames = visibleFrames();
  const Rect fitted = fitFrameToBestScreen(panel_->frame(), frames, minimumWindowSize(mode));
  // This runs on idle ticks too, so returning here avoids moving the panel and writing the
  // defaults each time.
  if (almostEqualFrames(fitted, panel_->frame())) return;
  applyFrame(fitted);
  // A grown bar must not be saved at its grown height, so the frame to store is worked out from
  // the user's own.
  std::optional<Rect> base;
  if (sizer_ && sizer_->userFrame()) {
    const Rect current = panel_->frame();
    const auto main = deps_.screens.mainScreen();
    const Rect visible = bestVisibleFrame(
        current, frames, main ? std::optional<Rect>(main->visibleFrame) : std::nullopt);
    base = userBarFrame(current, *sizer_->userFrame(), visible);
    sizer_->placed(*base);
  }
  // Only an existing saved frame is updated; a panel at its default place stays unsaved.
  if (loadDisplayFrame(mode, deps_.defaults)) {
    storeDisplayFrame(base.value_or(panel_->frame()), mode, deps_.defaults);
  }
}

// The window form saves at once. The caption bar leaves it to the sizer, which takes the growth
// out before it saves.
void PrompterWindowController::frameChanged() {
  if (isApplyingFrame_ || !panel_ || !mode_) return;
  if (*mode_ == AnswerDisplayMode::window) {
    storeDisplayFrame(panel_->frame(), AnswerDisplayMode::window, deps_.defaults);
    return;
  }
  if (sizer_) sizer_->frameChanged(isGripResizing_);
}

// The flags must fall before the retry, since the sizer holds growth back while the user is
// interacting. The refit comes first so that growth starts from a frame inside the screens.
void PrompterWindowController::liveResizeEnded() {
  isDragging_ = false;
  isGripResizing_ = false;
  refit();
  if (sizer_) sizer_->retryPending();
}

void PrompterWindowController::reportBarNeed(double height) {
  if (mode_ != AnswerDisplayMode::captionBar || !sizer_) return;
  sizer_->reportNeed(height);
}

void PrompterWindowController::resetSavedFrame(AnswerDisplayMode mode) {
  // Removed first, so that placeNewPanel() finds no saved frame and takes the default.
  deps_.defaults.remove(displayFrameKey(mode));
  if (mode_ == mode && panel_) placeNewPanel();
}

void PrompterWindowController::screenParametersChanged() {
  // The coalescer can exist without a panel, after a hide().
  if (applier_ && panel_) applier_->request();
}

void PrompterWindowController::scheduleHover() {
  const std::weak_ptr<bool> alive = alive_;
  hoverTimer_ = deps_.scheduler.after(kHoverInterval, [this, alive] {
    if (!alive.lock()) return;
    hoverTick();
  });
}

// Without a panel the chain of ticks ends. With one the next tick is set before any early return,
// so a panel that is not visible or is being dragged keeps being watched.
void PrompterWindowController::hoverTick() {
  if (!panel_) return;
  scheduleHover();
  if (!panel_->isVisible()) return;
  const auto [x, y] = deps_.pointer.location();
  deps_.model.setControlsVisible(hover_.tick(deps_.scheduler.now(), panel_->frame(), {x, y}));
  // The frame is left alone while the button is held, so the refit does not work against the
  // user's drag.
  if (deps_.isLeftButtonDown && deps_.isLeftButtonDown()) return;
  // No event reports the end of a drag; the first tick with the button up stands for it, within
  // about 100 ms.
  if (isDragging_ || isGripResizing_) {
    liveResizeEnded();
    return;
  }
  refit();
  if (sizer_) sizer_->retryPending();
}

}  // namespace orvane
