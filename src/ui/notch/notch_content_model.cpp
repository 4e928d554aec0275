/*
 * Turns the session's change signals into notices for the failure card, the toast and the language
 * dialog, routes settings requests to the workbench, and announces failures and phase changes. The
 * session holds the messages and pending choices, which are read afresh on each call; the model
 * keeps only what it needs to recognise a change, such as the last phase, the last announced
 * failure and the last caption line. Signals are connected on construction, but failures are
 * announced only after appear(), which also does the first-run work. With the interview trace
 * enabled, appear() starts the session too and retries on a timer.
 */
#include "ui/notch/notch_content_model.h"

#include <algorithm>

#include "foundation/user_defaults.h"
#include "model/language_option.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_content.h"
#include "model/workbench_navigation.h"
#include "platform/desktop/clipboard.h"
#include "session/translation_session_store.h"
#include "ui/windows/workbench_model.h"

namespace orvane {

// A change is announced only if it enters or leaves a transitional phase. Starting to running
// counts; a move between two settled phases does not, nor does staying in the same one.
bool isAnnouncedPhaseChange(CapturePhase from, CapturePhase to) {
  if (from == to) return false;
  const auto transitional = [](CapturePhase phase) {
    return phase == CapturePhase::starting || phase == CapturePhase::finishing ||
           phase == CapturePhase::reconnecting;
  };
  return transitional(from) || transitional(to);
}

// Stacks the card and the toast from the top inset down, each centred in the width. Without a card
// the toast moves up into its place. An empty function means no card. A width smaller than both
// side insets gives a column of zero, never a negative one.
NotchContentFloatingLayout NotchContentFloatingLayout::make(
    double width, const std::function<double(double)>& cardHeightForWidth,
    std::optional<QSizeF> toastSize) {
  NotchContentFloatingLayout layout;
  const double column = std::max(0.0, width - 2 * kSideInset);
  double y = kTopInset;
  if (cardHeightForWidth) {
    const double cardWidth = std::min(column, kCardMaxWidth);
    // The height is asked for only once the width has been capped, because it depends on the width
    // the card really gets.
    const double height = cardHeightForWidth(cardWidth);
    layout.card = QRectF((width - cardWidth) / 2, y, cardWidth, height);
    y += height + kSpacing;
  }
  if (toastSize) {
    const double toastWidth = std::min(column, toastSize->width());
    layout.toast = QRectF((width - toastWidth) / 2, y, toastWidth, toastSize->height());
  }
  return layout;
}

// Gives the height the overlays take from the content, with spacing below, or 0 when there are
// none. With a card ending at 80 and a toast ending at 120, a toast shown at 0.5 reaches 60, so
// the card's 80 counts; at 0.75 it reaches 90 and takes over; at 1.2 it is held at 120.
double NotchContentFloatingLayout::coveredHeight(double toastShown) const {
  double reach = card ? card->bottom() : 0;
  // A spring overshoots; the room follows the toast in, but never beyond its place.
  if (toast) reach = std::max(reach, std::clamp(toastShown, 0.0, 1.0) * toast->bottom());
  return reach > 0 ? reach + kSpacing : 0;
}

// currentPhase() reads session_, so session_ has to be initialised before phase_. Starting from
// the real phase means the first check compares against what was true at construction.
NotchContentModel::NotchContentModel(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      session_(dependencies.session),
      workbench_(dependencies.workbench),
      standardDefaults_(dependencies.standardDefaults),
      scheduler_(dependencies.scheduler),
      announcer_(dependencies.announcer),
      interviewTraceEnabled_(dependencies.interviewTraceEnabled),
      trace_(std::move(dependencies.trace)),
      switchAssistantToInterview_(std::move(dependencies.switchAssistantToInterview)),
      captionViewport_(dependencies.initialCaptionViewport.value_or(CaptionFeedViewportState{})),
      phase_(currentPhase()) {
  // Remembers the caption that is already there, so the next linesChanged does not trace it as
  // new.
  if (!session_.lines().isEmpty()) {
    lastLineId_ = session_.lines().last().id;
    lastLineTranslation_ = session_.lines().last().translatedText;
  }
  using Store = TranslationSessionStore;
  connect(&session_, &Store::requestedSettingsCategoryIdChanged, this,
          &NotchContentModel::handleSettingsRequest);
  connect(&session_, &Store::captureStartFailureMessageChanged, this,
          &NotchContentModel::handleFailureMessageChanged);
  connect(&session_, &Store::captureStartRecoveryActionChanged, this,
          &NotchContentModel::failureCardChanged);
  connect(&session_, &Store::toastMessageChanged, this, &NotchContentModel::toastChanged);
  // The sequence is watched as well as the text, so a change of sequence alone still counts as a
  // toast change.
  connect(&session_, &Store::toastSequenceChanged, this, &NotchContentModel::toastChanged);
  connect(&session_, &Store::pendingAutoDetectionLanguageChangeChanged, this,
          &NotchContentModel::languageDialogChanged);
  // These flags together decide the phase, so none of them is judged alone; each one only asks for
  // a check.
  connect(&session_, &Store::isRunningChanged, this, &NotchContentModel::schedulePhaseCheck);
  connect(&session_, &Store::isStartingChanged, this, &NotchContentModel::schedulePhaseCheck);
  connect(&session_, &Store::isPausedChanged, this, &NotchContentModel::schedulePhaseCheck);
  connect(&session_, &Store::linesChanged, this, &NotchContentModel::handleLinesChanged);
}

NotchContentModel::~NotchContentModel() { *alive_ = false; }

// Runs once; later calls do nothing. hasAppeared_ is set first because
// handleFailureMessageChanged() stays silent without it.
void NotchContentModel::appear() {
  if (hasAppeared_) return;
  hasAppeared_ = true;
  // Picks up a request made before the signal was connected, for which no change would arrive.
  handleSettingsRequest();
  // A missing value counts as not completed, so a first run gets the onboarding. A trace run skips
  // it.
  if (!interviewTraceEnabled_ &&
      !standardDefaults_.boolValue(QString::fromLatin1(kOnboardingCompletedKey)).value_or(false)) {
    workbench_.setOnboardingPresented(true);
  }
  // Announces a failure that was already set before the view appeared.
  handleFailureMessageChanged();
  if (!interviewTraceEnabled_) return;
  if (switchAssistantToInterview_) switchAssistantToInterview_();
  // The trace follows each caption to the screen, so the captions page shows from the start.
  workbench_.setCaptionsPresented(true);
  session_.startSession();
  autostartAttempt(0);
}

// --- the start-failure card ---

std::optional<QString> NotchContentModel::failureMessage() const {
  return session_.captureStartFailureMessage();
}

std::optional<StartFailureRecovery> NotchContentModel::recoveryAction() const {
  return session_.captureStartRecoveryAction();
}

QString NotchContentModel::recoveryTitle(StartFailureRecovery action) {
  switch (action) {
    case StartFailureRecovery::openCaptureSettings:
    case StartFailureRecovery::openMicrophoneSettings:
    case StartFailureRecovery::openSpeechRecognitionSettings:
      return UIText::openSoundSettings();
    case StartFailureRecovery::openGeneralSettings:
      return UIText::configureTranslationSettings();
    case StartFailureRecovery::retry:
      return UIText::retryStart();
    case StartFailureRecovery::chooseLanguages:
      return UIText::chooseLanguages();
  }
  // Reached only for a value outside the cases above; it falls back to the retry title.
  return UIText::retryStart();
}

// The privacy cases open a system pane through the session. The settings cases only set a request
// on the session, whose change signal leads to handleSettingsRequest() and from there to the
// workbench. The failure itself is not cleared here; dismissFailure() does that.
void NotchContentModel::recover(StartFailureRecovery action) {
  switch (action) {
    case StartFailureRecovery::openCaptureSettings:
      session_.openPrivacyPane(PrivacySettingsPane::screenRecording);
      return;
    case StartFailureRecovery::openMicrophoneSettings:
      session_.openPrivacyPane(PrivacySettingsPane::microphone);
      return;
    case StartFailureRecovery::openSpeechRecognitionSettings:
      session_.openPrivacyPane(PrivacySettingsPane::speechRecognition);
      return;
    case StartFailureRecovery::openGeneralSettings:
      // The settings request below opens the window.
      session_.setRequestedSettingsCategoryId(QStringLiteral("general"));
      return;
    case StartFailureRecovery::retry:
      session_.startSession();
      return;
    case StartFailureRecovery::chooseLanguages:
      session_.setRequestedSettingsCategoryId(toRaw(SettingsSection::language));
      return;
  }
}

// Clearing the message also resets announcedFailure_ through its signal, so the same failure is
// announced again if it comes back.
void NotchContentModel::dismissFailure() {
  // Each only when set, so observers hear of real changes only.
  if (session_.captureStartFailureMessage()) session_.setCaptureStartFailureMessage(std::nullopt);
  if (session_.captureStartRecoveryAction()) session_.setCaptureStartRecoveryAction(std::nullopt);
}

// A message is announced once for as long as it stays the same. Before appear() it is deliberately
// not recorded, otherwise appear() would take it for one already announced. The card is told of
// the change in either case.
void NotchContentModel::handleFailureMessageChanged() {
  const std::optional<QString>& message = session_.captureStartFailureMessage();
  if (hasAppeared_ && message && message != announcedFailure_) announcer_.announce(*message);
  if (hasAppeared_) announcedFailure_ = message;
  emit failureCardChanged();
}

std::optional<QString> NotchContentModel::toastMessage() const { return session_.toastMessage(); }

// --- settings requests ---

void NotchContentModel::handleSettingsRequest() {
  const std::optional<QString> request = session_.requestedSettingsCategoryId();
  // Clearing the request at the end can bring this handler back through the same signal; the
  // second pass finds nothing and stops here.
  if (!request) return;
  if (const std::optional<SettingsSection> section = settingsSectionFromCategoryId(*request)) {
    workbench_.openSettings(*section);
  }
  // An identifier that names no section is consumed too.
  session_.setRequestedSettingsCategoryId(std::nullopt);
}

// --- the library sheet ---

void NotchContentModel::setLibraryPresented(bool presented) {
  // Only a real change emits, so a listener may write the value back without starting a loop.
  if (isLibraryPresented_ == presented) return;
  isLibraryPresented_ = presented;
  emit isLibraryPresentedChanged();
}

// --- the language-change dialog ---

bool NotchContentModel::isLanguageDialogPresented() const {
  return session_.pendingAutoDetectionLanguageChange().has_value();
}

QString NotchContentModel::languageDialogTitle() { return UIText::newInputLanguageDetected(); }

std::optional<QString> NotchContentModel::languageDialogMessage() const {
  const auto& pending = session_.pendingAutoDetectionLanguageChange();
  if (!pending) return std::nullopt;
  const auto name = [](const LanguageOption& language) {
    return LanguageOption::displayName(language.id, language.title);
  };
  return UIText::languageChangeDetected(name(pending->currentLanguage),
                                        name(pending->targetLanguage),
                                        name(pending->detectedLanguage));
}

void NotchContentModel::startNewSession() { session_.confirmAutoDetectedLanguage(); }

void NotchContentModel::keepCurrentSession() { session_.dismissAutoDetectedLanguageChange(); }

// Passing true does nothing, since the dialog shows whenever the session has a pending change.
// Closing it in any way counts as keeping the current session.
void NotchContentModel::setLanguageDialogPresented(bool presented) {
  // Closing after "Start New Session" finds nothing pending and leaves the new session alone.
  if (!presented) session_.dismissAutoDetectedLanguageChange();
}

// --- phase announcements ---

void NotchContentModel::setMainCaptionVisible(bool visible) { isMainCaptionVisible_ = visible; }

CapturePhase NotchContentModel::currentPhase() const {
  // The store has no finishing stage.
  return capturePhase(captureControlState(session_));
}

// All flag changes within a turn share one posted check. If isStarting goes false and isRunning
// goes true, two signals arrive but a single comparison is made, from starting to running, and the
// state in between is never seen.
void NotchContentModel::schedulePhaseCheck() {
  // The flags change one after another within one turn, and the status text after them: judge
  // the phase once the turn is over.
  if (isPhaseCheckPosted_) return;
  isPhaseCheckPosted_ = true;
  scheduler_.post([this, alive = std::weak_ptr<bool>(alive_)] {
    // The task may outlive the model. It holds only a weak pointer, so it must test that before
    // touching any member.
    if (alive.expired()) return;
    // Cleared before the check, so a flag that changes during the announcement can post a new one.
    isPhaseCheckPosted_ = false;
    checkPhase();
  });
}

void NotchContentModel::checkPhase() {
  const CapturePhase previous = phase_;
  // The new phase is stored before the conditions below are tested, so a change that goes
  // unannounced is dropped and does not come up later.
  phase_ = currentPhase();
  if (!isAnnouncedPhaseChange(previous, phase_)) return;
  // A start failure has its own announcement, so the status text is held back while its message is
  // set.
  if (!isMainCaptionVisible_ || session_.captureStartFailureMessage()) return;
  announcer_.announce(session_.statusMessage());
}

// --- the interview trace ---

void NotchContentModel::trace(const std::function<QString()>& message) const {
  // The message comes as a function so that its text is put together only when the trace is on.
  if (interviewTraceEnabled_ && trace_) trace_(message);
}

// Follows the last line only. The remembered id and translation are updated before any later
// return, so each signal is compared with the one just before it.
void NotchContentModel::handleLinesChanged() {
  const QList<CaptionLine>& lines = session_.lines();
  const std::optional<QUuid> previousId = lastLineId_;
  const QString previousTranslation = lastLineTranslation_;
  if (lines.isEmpty()) {
    // With no lines left, the next caption must not be compared with one from before the list was
    // emptied.
    lastLineId_.reset();
    lastLineTranslation_.clear();
    return;
  }
  const CaptionLine& last = lines.last();
  lastLineId_ = last.id;
  lastLineTranslation_ = last.translatedText;
  if (!last.isFinal) return;
  // A repeated signal with the same line and translation adds no second entry, while a final line
  // whose translation changes from one text to another is traced again.
  if (previousId == last.id && previousTranslation == last.translatedText) return;
  const QString source = last.sourceText;
  const QString translated = last.translatedText;
  trace([&] {
    return QStringLiteral("caption final: 「") + source + QStringLiteral("」 → 「") + translated +
           QStringLiteral("」");
  });
}

// One round of waiting for the session to run: trace the state, wait kAutostartInterval, start
// again if needed, then go on to the next round. If the limit were 3, rounds 0, 1 and 2 would
// trace and wait, and the call with 3 would trace the final result and stop.
void NotchContentModel::autostartAttempt(int attempt) {
  const auto flag = [](bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
  };
  // A running session ends the waiting at once.
  while (attempt < kAutostartAttempts && session_.isRunning()) ++attempt;
  if (attempt >= kAutostartAttempts) {
    trace([&] { return QStringLiteral("autostart: running=") + flag(session_.isRunning()); });
    return;
  }
  trace([&] {
    return QStringLiteral("autostart: running=") + flag(session_.isRunning()) +
           QStringLiteral(" starting=") + flag(session_.isStarting()) + QStringLiteral(" status=") +
           session_.statusMessage();
  });
  autostartTimer_ = scheduler_.after(kAutostartInterval, [this, attempt] {
    // A start still in progress is left to finish; only a session that is neither running nor
    // starting is started again.
    if (!session_.isRunning() && !session_.isStarting()) session_.startSession();
    autostartAttempt(attempt + 1);
  });
}

}  // namespace orvane
