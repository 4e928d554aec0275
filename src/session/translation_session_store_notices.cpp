// Toasts, the transcribe-only notice, the answer to a detected language change and the
// relaunch.

#include "foundation/log.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_session.h"
#include "platform/desktop/workspace.h"
#include "session/relaunch_command.h"
#include "session/translation_session_store.h"

namespace orvane {

// The warning flag is set before the message, so that whoever reacts to the new message already
// finds the matching flag. Setting an equal message sends no change signal, which leaves the
// sequence as the only sign of a repeat.
void TranslationSessionStore::showToast(const QString& message, Duration duration, bool isWarning) {
  toastDismissTask_.cancel();
  toastIsWarning_ = isWarning;
  setToastMessage(message);
  // The sequence tells a repeated text apart, and keeps an older timer off a newer toast.
  setToastSequence(toastSequence_ + 1);
  const int sequence = toastSequence_;
  toastDismissTask_ = scheduler_.after(duration, [this, sequence] {
    if (toastSequence_ == sequence) setToastMessage(std::nullopt);
  });
}

// The status keeps the message after the toast has gone.
void TranslationSessionStore::showNotice(const QString& message) {
  setStatusMessage(message);
  showToast(message, kNoticeDuration, true);
}

void TranslationSessionStore::showTranscribeOnlyNotice() {
  if (!isTranscribeOnly() || hasShownTranscribeOnlyNoticeForCurrentActivation_) return;
  setHasShownTranscribeOnlyNoticeForCurrentActivation(true);
  setStatusMessage(UIText::translationOffInTranscribeOnly());
  transcribeOnlyNoticeDismissTask_ = scheduler_.after(kTranscribeOnlyNoticeDuration, [this] {
    // A status written meanwhile by someone else stays.
    if (statusMessage_ != UIText::translationOffInTranscribeOnly()) return;
    setStatusMessage(isRunning_ ? UIText::listeningWaitingForSpeech(audioInputSource_)
                                : UIText::ready());
  });
}

// Only the timer is stopped: a notice already in the status stays there until something else is
// written.
void TranslationSessionStore::dismissTranscribeOnlyNotice(bool resetsShownFlag) {
  transcribeOnlyNoticeDismissTask_.cancel();
  if (resetsShownFlag) setHasShownTranscribeOnlyNoticeForCurrentActivation(false);
}

// The checkpoint must come before the reset, which starts a fresh session, and the preferred
// language after it. Without a pending proposal nothing happens, so a second answer is harmless.
void TranslationSessionStore::confirmAutoDetectedLanguage() {
  if (!pendingAutoDetectionLanguageChange_) return;
  // A copy, because clearing the member on the next line destroys the original while its language
  // and text are still needed.
  const AutoDetectionLanguageChangeConfirmation confirmation = *pendingAutoDetectionLanguageChange_;
  setPendingAutoDetectionLanguageChange(std::nullopt);
  const bool saved = isTranscriptPersistenceEnabled_ && saveTranscriptCheckpoint(true, true);
  resetSessionState(true);
  setAutoDetectionPreferredLanguage(confirmation.detectedLanguage);
  resumeRecognition();
  if (saved) showToast(UIText::transcriptSaved());
  // The text that revealed the new language starts the new transcript.
  scheduler_.post(
      [store = QPointer<TranslationSessionStore>(this), text = confirmation.sourceText] {
        if (store) store->handleRecognizedText(text, false, std::nullopt);
      });
}

void TranslationSessionStore::dismissAutoDetectedLanguageChange() {
  if (!pendingAutoDetectionLanguageChange_) return;
  setPendingAutoDetectionLanguageChange(std::nullopt);
  resumeRecognition();
}

// Resets the time of the last recognition too, so that the time spent paused does not count as a
// silence and start a paragraph.
void TranslationSessionStore::resumeRecognition() {
  if (transcriber_) transcriber_->setPaused(false);
  if (const auto ownTranscriber = ownVoice_->transcriber()) ownTranscriber->setPaused(false);
  setIsPaused(false);
  setLastRecognitionAt(scheduler_.now());
  setStatusMessage(UIText::listeningWaitingForSpeech(audioInputSource_));
}

// The new process is started before the quit, as afterwards nobody would be left to start it. If
// the start fails, the flag is lowered and the application keeps running.
void TranslationSessionStore::relaunch() {
  if (isRelaunching_) return;
  isRelaunching_ = true;
  const RelaunchCommand command = RelaunchCommand::make(processId_(), applicationPath_());
  const auto started = workspace_.startDetached(command.program, command.arguments);
  if (!started) {
    isRelaunching_ = false;
    log::error(QStringLiteral("session"),
               QStringLiteral("Orvane relaunch failed: %1").arg(started.error()));
    return;
  }
  quitApplication();
  // A quit that was cancelled allows another attempt.
  relaunchResetTask_ = scheduler_.after(kRelaunchResetDelay, [this] { isRelaunching_ = false; });
}

}  // namespace orvane
