/*
 * Shows the answers in a panel at the notch and keeps its frame in step with the layout, the
 * measured content and the screens. show() creates the panel once, rebuilds its view, takes the
 * shortcuts and starts observing; hide() undoes this but keeps the panel for the next show. Layout
 * and fit notifications lead to refit(), which asks the placement for a new target size, and
 * layoutPanel() then applies the frame. Expansion and scroll paging are handed to helpers that
 * share the same state.
 */
#include "ui/windows/notch_answer_window_controller.h"

#include "foundation/user_defaults.h"
#include "model/answer_display_mode.h"
#include "ui/windows/answer_display_router.h"
#include "ui/windows/notch_shell_controller.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/prompter_shortcuts.h"
#include "ui/windows/prompter_window_controller.h"
#include "ui/windows/reply_assistant.h"

namespace orvane {

namespace {

// The type is checked before the text, so a value that merely converts to the same string does not
// match.
bool isNotchObject(const QVariantMap& info) {
  const QVariant object = info.value(QString::fromLatin1(kPrompterNotificationObjectKey));
  return object.typeId() == QMetaType::QString &&
         object.toString() == toRaw(AnswerDisplayMode::notch);
}

}  // namespace

// The expansion helper refers to state_ and placement_, which must therefore be declared before
// it. Its callbacks read panel_, which is declared after it, so they must not run during
// construction.
NotchAnswerWindowController::NotchAnswerWindowController(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      deps_(std::move(dependencies)),
      state_(deps_.defaults),
      placement_(deps_.screens, state_),
      expansion_(
          deps_.scheduler, state_, placement_,
          [this](const platform::Rect& frame) { setPanelFrame(frame); },
          [this] { return panel_ != nullptr; }) {}

NotchAnswerWindowController::~NotchAnswerWindowController() {
  deps_.shortcuts.release(this);
  observers_.clear();
  refitter_.reset();
}

void NotchAnswerWindowController::setYieldingToShell(bool yielding) {
  // Remembered even without a panel, because show() applies the flag to the panel it creates.
  isYieldingToShell_ = yielding;
  if (!panel_) return;
  panel_->setOpacity(yielding ? 0 : 1);
  panel_->setClickThrough(yielding);
}

bool NotchAnswerWindowController::isNotchPanelVisible() const {
  return panel_ && panel_->isVisible();
}

void NotchAnswerWindowController::showAnswerDisplay(ReplyAssistant* assistant) {
  // The router's view of the two windows: only one of them is on screen at a time.
  class Windows final : public AnswerWindows {
   public:
    explicit Windows(NotchAnswerWindowController& owner) : owner_(owner) {}
    void showPrompter(AnswerDisplayMode mode, ReplyAssistant* assist) override {
      if (owner_.deps_.prompter) owner_.deps_.prompter->show(mode, assist);
    }
    void hidePrompter() override {
      PrompterWindowController* prompter = owner_.deps_.prompter;
      // Leaves before the post when the prompter is not shown, so listeners hear only of a real
      // disappearance.
      if (!prompter || !prompter->isShown()) return;
      prompter->hide();
      owner_.deps_.notifications.post(
          QString::fromLatin1(NotchShellController::kAnswerDisplayVisibilityDidChange));
    }
    void showNotchAnswer(ReplyAssistant* assist) override { owner_.show(assist); }
    void hideNotchAnswer() override { owner_.hide(); }

   private:
    NotchAnswerWindowController& owner_;
  };
  // The adapter lives on this stack frame, so the router may use it only during the call.
  Windows windows(*this);
  orvane::showAnswerDisplay(assistant, deps_.defaults, deps_.screens, windows);
}

void NotchAnswerWindowController::show(ReplyAssistant* assistant) {
  assist_ = assistant;
  if (!panel_) panel_ = deps_.makePanel();
  // Set on each show, as the shell may have expanded or collapsed while this panel was hidden.
  panel_->setOpacity(isYieldingToShell_ ? 0 : 1);
  panel_->setClickThrough(isYieldingToShell_);
  if (deps_.makeView) deps_.makeView(*panel_, *this);
  isShown_ = true;
  layoutPanel();
  panel_->orderFront();

  // The callbacks below can outlive this object, so they hold a guarded pointer and do nothing
  // once it is null.
  QPointer<NotchAnswerWindowController> self(this);
  deps_.shortcuts.install(
      this, assistant,
      [self] {
        if (self) self->toggleExpanded();
      },
      [self] {
        if (self) self->setExpanded(true);
      });
  installObservers();
  deps_.notifications.post(
      QString::fromLatin1(NotchShellController::kAnswerDisplayVisibilityDidChange));
  // Created on the first show and reused later; hide() only cancels what is pending.
  if (!refitter_) {
    refitter_ = std::make_unique<RefitCoalescer>(deps_.scheduler, [self] {
      if (self) self->refit();
    });
  }
  refitter_->request();
}

void NotchAnswerWindowController::installObservers() {
  // A second show() without a hide() in between must not register the observers twice, or each
  // change would be handled twice.
  if (!observers_.empty()) return;
  QPointer<NotchAnswerWindowController> self(this);
  observers_.push_back(deps_.notifications.addObserver(
      QString::fromLatin1(kPrompterLayoutDidChange), [self](const QVariantMap& info) {
        if (!self || !isNotchObject(info)) return;
        // With automatic fitting off, the size fitted earlier must not override the width and
        // height of the layout.
        if (!self->deps_.model.layout(AnswerDisplayMode::notch).autoFit) {
          self->placement_.forgetTargetSize();
        }
        self->refit();
        // refit() lays out only when the placement reports a change, so this call covers the other
        // layout edits, such as a new fixed width.
        self->layoutPanel();
      }));
  observers_.push_back(deps_.notifications.addObserver(
      QString::fromLatin1(kPrompterFitDidChange), [self](const QVariantMap& info) {
        if (self && isNotchObject(info) && self->refitter_) self->refitter_->request();
      }));
}

void NotchAnswerWindowController::hide() {
  // Releases by owner: if the prompter has taken the shortcuts over, they stay with it.
  deps_.shortcuts.release(this);
  NotchAnswerSelection selection = deps_.model.selection();
  selection.rescue.reset();
  deps_.model.setSelection(selection);
  for (ObserverToken& token : observers_) deps_.notifications.removeObserver(token);
  observers_.clear();
  placement_.forgetTargetSize();
  // A pending refit would otherwise run after the hide and could bring back the target size just
  // forgotten.
  if (refitter_) refitter_->cancel();
  isShown_ = false;
  // The cleanup above runs even if the panel was never created, but then nothing disappeared and
  // nothing is posted.
  if (!panel_) return;
  panel_->orderOut();
  if (deps_.releaseView) deps_.releaseView(*panel_);
  deps_.notifications.post(
      QString::fromLatin1(NotchShellController::kAnswerDisplayVisibilityDidChange));
}

void NotchAnswerWindowController::setExpanded(bool expanded) { expansion_.setExpanded(expanded); }

void NotchAnswerWindowController::refit() {
  const AnswerDisplayMode mode = AnswerDisplayMode::notch;
  if (placement_.refit(deps_.model.layout(mode), deps_.model.fitReport(mode))) layoutPanel();
}

void NotchAnswerWindowController::layoutPanel() {
  if (!panel_) return;
  // An empty result leaves the panel at its current frame.
  if (const auto frame = placement_.layout(deps_.model.layout(AnswerDisplayMode::notch))) {
    setPanelFrame(*frame);
  }
}

void NotchAnswerWindowController::screenParametersChanged() {
  // A hidden panel is skipped, since show() lays it out again.
  if (isShown_) layoutPanel();
}

void NotchAnswerWindowController::setPanelFrame(const platform::Rect& frame) {
  if (panel_) panel_->setFrame(frame);
}

bool NotchAnswerWindowController::handleScroll(const ScrollInput& input) {
  const bool active = !isYieldingToShell_ && panel_ && isShown_ && !state_.isExpanded();
  // The pager is called even when inactive, and its result then says that the event was not
  // consumed. An event can also be consumed without turning a page, so the two fields are used
  // separately.
  const NotchScrollPager::Result result = pager_.handle(input, deps_.scheduler.now(), active);
  if (result.page != 0) deps_.shortcuts.page(result.page);
  return result.consumed;
}

}  // namespace orvane
