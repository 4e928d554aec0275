#include "ui/windows/quit_coordinator.h"

#include "foundation/user_defaults.h"
#include "model/text/ui_text_quit.h"
#include "session/translation_session_store.h"

namespace orvane {

namespace {

constexpr int kFadeSteps = 10;

}  // namespace

QuitCoordinator::QuitCoordinator(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {}

QuitCoordinator::~QuitCoordinator() = default;

void QuitCoordinator::setSession(TranslationSessionStore* session) { session_ = session; }

bool QuitCoordinator::isSessionActive() const {
  return session_ && (session_->isRunning() || session_->isStarting());
}

void QuitCoordinator::requestQuit() {
  // A second request while the first waits changes nothing: the first ends the application.
  if (quitPending_) return;
  if (!isSessionActive()) {
    terminate();
    return;
  }
  if (!confirmQuitIfSessionActive()) return;
  quitPending_ = true;
  poll(0);
}

bool QuitCoordinator::confirmQuitIfSessionActive() {
  if (!isSessionActive()) return true;
  const platform::Alert::Message message{
      .text = UIText::quitConfirmationMessage(),
      .informativeText = UIText::quitConfirmationDetail(session_->isTranscriptPersistenceEnabled()),
      .firstButton = UIText::endAndQuitButtonTitle(),
      .secondButton = UIText::keepGoingButtonTitle(),
  };
  if (deps_.activateApplication) deps_.activateApplication();
  if (deps_.alert.run(message) != platform::Alert::Response::first) return false;
  // The alert's modal loop may have outlived the session.
  if (session_) session_->stopIfActive();
  return true;
}

void QuitCoordinator::poll(int done) {
  // A session that never ends does not keep the application alive.
  if (isSessionActive() && done < kMaximumPolls) {
    waitTimer_ = deps_.scheduler.after(kPollInterval, [this, done] { poll(done + 1); });
    return;
  }
  waitTimer_ = deps_.scheduler.after(kGrace, [this] { terminate(); });
}

void QuitCoordinator::terminate() {
  quitPending_ = false;
  emit willTerminate();
  if (deps_.quitApplication) deps_.quitApplication();
}

void QuitCoordinator::showStillInMenuBarHintOnce() {
  if (deps_.defaults.boolValue(kHintShownKey).value_or(false)) return;
  deps_.defaults.set(kHintShownKey, true);
  showHintBubble(UIText::stillInMenuBarHintText());
}

void QuitCoordinator::showHintBubble(const QString& text) {
  hintTimer_.cancel();
  if (hintPanel_) hintPanel_->orderOut();
  if (!deps_.makeHintPanel) return;
  hintPanel_ = deps_.makeHintPanel(text);
  if (!hintPanel_) return;
  platform::Rect frame = hintPanel_->frame();
  frame.x = 0;
  frame.y = 0;
  if (const auto main = deps_.screens.mainScreen()) {
    frame.x = main->visibleFrame.midX() - frame.width * 0.5;
    frame.y = main->visibleFrame.maxY() - frame.height - kHintTopGap;
  }
  hintPanel_->setFrame(frame);
  hintPanel_->setOpacity(0);
  hintPanel_->orderFront();
  const TimePoint shownAt = deps_.scheduler.now();
  fade(0, 1, kHintFadeIn, [this, shownAt] {
    hintTimer_ = deps_.scheduler.after(kHintDuration - (deps_.scheduler.now() - shownAt), [this] {
      fade(1, 0, kHintFadeOut, [this] {
        if (hintPanel_) hintPanel_->orderOut();
      });
    });
  });
}

void QuitCoordinator::fade(double from, double to, Duration duration, std::function<void()> done) {
  fade_ = {from, to, duration / kFadeSteps, 0, std::move(done)};
  fadeTick();
}

void QuitCoordinator::fadeTick() {
  if (!hintPanel_) return;
  hintPanel_->setOpacity(fade_.from + (fade_.to - fade_.from) * fade_.index / kFadeSteps);
  if (fade_.index == kFadeSteps) {
    auto done = std::move(fade_.done);
    if (done) done();
    return;
  }
  ++fade_.index;
  hintTimer_ = deps_.scheduler.after(fade_.step, [this] { fadeTick(); });
}

}  // namespace orvane
