/*
 * Runs the onboarding guide's decisions and leaves the drawing to a view that listens to its
 * signals. Language choices go straight to the session store and the level to the defaults, while
 * the draft waits in memory for getStarted(). Permission answers may come on any thread and after
 * the model is gone, so each one passes through onMain() with a shared flag that the destructor
 * clears. The three ways of ending meet in complete(); mere destruction sets the completed key but
 * does not call finish.
 */
#include "ui/settings/onboarding_model.h"

#include <algorithm>

#include "foundation/main_thread.h"
#include "foundation/text.h"
#include "foundation/user_defaults.h"
#include "interview/persona/assist_profile_store.h"
#include "model/text/ui_text_onboarding.h"
#include "model/text/ui_text_settings.h"
#include "session/translation_session_store.h"
#include "ui/design/settings_permission_state.h"
#include "ui/settings/settings_view_model.h"
#include "ui/settings/simple_settings_rules.h"

namespace orvane {

namespace {

// A built-in persona gives an empty draft. The persona is read here once, so later changes to it
// do not reach an open guide.
ProfileDraft initialDraft(const AssistProfileStore& profiles) {
  if (const std::optional<AssistProfile> own = profiles.customSelectedProfile()) {
    return ProfileDraft(*own);
  }
  return ProfileDraft();
}

}  // namespace

// The page and the draft are read from deps_, as the parameter has been moved from. That works
// because deps_ is declared before both of them in the class.
OnboardingModel::OnboardingModel(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      deps_(std::move(dependencies)),
      page_(initialPage(deps_.initialPage, deps_.defaults)),
      draft_(initialDraft(deps_.profiles)) {}

// Pending callbacks hold the flag through their own shared pointer, so they can still read it once
// the model is gone.
OnboardingModel::~OnboardingModel() {
  *alive_ = false;
  markCompleted();
}

int OnboardingModel::initialPage(std::optional<int> given, const UserDefaults& defaults) {
  qint64 page = 0;
  if (given) {
    page = *given;
  } else if (const std::optional<qint64> stored =
                 defaults.integerValue(QString::fromLatin1(kOnboardingDemoPageKey))) {
    page = *stored;
  }
  // Clamped as 64 bits before the narrowing: a stored 4294967296 gives page 2, where a cast to int
  // first would give 0.
  return int(std::clamp<qint64>(page, 0, kPageCount - 1));
}

QString OnboardingModel::primaryTitle() const {
  // 2 is the index of the last page, kPageCount - 1; the header's frame checks use the same
  // number, so they change together.
  return page_ == 2 ? UIText::onboardingGetStartedText() : UIText::onboardingNextText();
}

QString OnboardingModel::stepLabel() const {
  return UIText::onboardingStepText(page_ + 1, kPageCount);
}

void OnboardingModel::next() {
  // Stays on the last page without a signal; ending the guide is left to getStarted() and
  // skipStep().
  if (page_ >= kPageCount - 1) return;
  ++page_;
  emit pageChanged();
}

void OnboardingModel::back() {
  if (page_ <= 0) return;
  --page_;
  emit pageChanged();
}

void OnboardingModel::getStarted() {
  // A failing save is the persona store's to report; the guide still ends.
  deps_.profiles.applyProfileDraft(draft_);
  // Comes last because finish may close the guide, and the draft has to be handed over before
  // that.
  complete();
}

void OnboardingModel::skipStep() { complete(); }

void OnboardingModel::skipForNow() { complete(); }

void OnboardingModel::complete() {
  // Set before finish, so a host that reads the key in its callback finds it already true.
  markCompleted();
  if (deps_.finish) deps_.finish();
}

void OnboardingModel::markCompleted() {
  deps_.defaults.set(QString::fromLatin1(kOnboardingCompletedKey), true);
}

// --- languages ---

QList<LanguageOption> OnboardingModel::sourceChoices() const { return sourceLanguageChoices(); }

// Depends on the store's source, so a view has to ask again after the source changes.
QList<LanguageOption> OnboardingModel::targetChoices() const {
  return targetLanguageChoices(deps_.session.sourceLanguage());
}

// The model emits nothing for a language change; a view has to watch the session store's own
// signals.
void OnboardingModel::chooseSource(const LanguageOption& option) {
  deps_.session.setSourceLanguage(option);
}

void OnboardingModel::chooseTarget(const LanguageOption& option) {
  deps_.session.setTargetLanguage(option);
}

// --- permissions ---

bool OnboardingModel::hasPane(PrivacySettingsPane pane) const {
  // The first test also keeps an empty std::function from being called, which would throw.
  return !deps_.hasPane || deps_.hasPane(pane);
}

// Mirrors the two branches of pressMicrophone(), so that a visible button has something to do. A
// denied microphone on a desktop without its page shows no button.
bool OnboardingModel::showsMicrophoneButton() const {
  if (isMicrophoneGranted()) return false;
  return (microphone_ == PermissionStatus::notDetermined && deps_.permissions) ||
         hasPane(PrivacySettingsPane::microphone);
}

bool OnboardingModel::showsSpeechButton() const {
  if (isSpeechGranted()) return false;
  return (speech_ == PermissionStatus::notDetermined && deps_.permissions) ||
         hasPane(PrivacySettingsPane::speechRecognition);
}

std::optional<QString> OnboardingModel::systemAudioNoteText() const {
  if (!note_) return std::nullopt;
  return *note_ == SystemAudioNote::allowed ? UIText::systemAudioAllowedText()
                                            : UIText::screenRecordingPermissionHintText();
}

void OnboardingModel::onMain(const std::shared_ptr<bool>& alive, std::function<void()> work) {
  // Any thread: touches nothing of the model until it is back on the main thread.
  postToMainThread([alive, work = std::move(work)] {
    // Checked on the main thread, where the model is also destroyed, so it cannot go away between
    // this test and the work.
    if (*alive) work();
  });
}

// The three answers are independent and may arrive in any order. Each callback owns a copy of the
// flag, because reading alive_ through a destroyed model would be too late.
void OnboardingModel::refreshStatuses() {
  SystemPermissions* permissions = deps_.permissions;
  if (!permissions) return;
  permissions->captureAccess([this, alive = alive_](bool granted) {
    onMain(alive, [this, granted] { setSystemAudioAccess(granted); });
  });
  permissions->microphoneStatus([this, alive = alive_](PermissionStatus status) {
    onMain(alive, [this, status] {
      // The status starts as notDetermined, so a first answer of notDetermined emits nothing.
      if (microphone_ == status) return;
      microphone_ = status;
      emit statusesChanged();
    });
  });
  permissions->speechRecognitionStatus([this, alive = alive_](PermissionStatus status) {
    onMain(alive, [this, status] {
      if (speech_ == status) return;
      speech_ = status;
      emit statusesChanged();
    });
  });
}

// The answer to the request is not used itself: the statuses are read afresh, and the card changes
// once those answers arrive.
void OnboardingModel::pressMicrophone() {
  if (microphone_ == PermissionStatus::notDetermined && deps_.permissions) {
    // Whatever the answer, both statuses are read again.
    deps_.permissions->requestMicrophone(
        [this, alive = alive_](PermissionStatus) { onMain(alive, [this] { refreshStatuses(); }); });
    return;
  }
  if (hasPane(PrivacySettingsPane::microphone)) {
    deps_.session.openPrivacyPane(PrivacySettingsPane::microphone);
  }
}

void OnboardingModel::pressSpeech() {
  if (speech_ == PermissionStatus::notDetermined && deps_.permissions) {
    deps_.permissions->requestSpeechRecognition(
        [this, alive = alive_](PermissionStatus) { onMain(alive, [this] { refreshStatuses(); }); });
    return;
  }
  if (hasPane(PrivacySettingsPane::speechRecognition)) {
    deps_.session.openPrivacyPane(PrivacySettingsPane::speechRecognition);
  }
}

void OnboardingModel::pressSystemAudio() {
  SystemPermissions* permissions = deps_.permissions;
  // Each path below ends in one finishSystemAudioCheck(), which takes the count down again;
  // overlapping presses count separately.
  ++audioChecks_;
  if (!permissions) {
    finishSystemAudioCheck(false);
    return;
  }
  // Check, ask, then check again: on Linux the second check lists the sound server's outputs,
  // which the first may have missed while the server was still starting. Each step is asked
  // from the main thread, as the permissions want.
  const std::shared_ptr<bool>& alive = alive_;
  // Capturing the local reference by value copies the shared pointer, so the flag outlives the
  // model. The permissions are held as a plain pointer and have to outlive it themselves.
  permissions->captureAccess([this, permissions, alive](bool granted) {
    onMain(alive, [this, permissions, alive, granted] {
      if (granted) return finishSystemAudioCheck(true);
      permissions->requestCaptureAccess([this, permissions, alive](bool requested) {
        onMain(alive, [this, permissions, alive, requested] {
          // A granted request is enough; the second check runs only after a refusal.
          if (requested) return finishSystemAudioCheck(true);
          permissions->captureAccess([this, alive](bool again) {
            onMain(alive, [this, again] { finishSystemAudioCheck(again); });
          });
        });
      });
    });
  });
}

void OnboardingModel::finishSystemAudioCheck(bool granted) {
  --audioChecks_;
  if (!granted) deps_.session.openPrivacyPane(PrivacySettingsPane::systemAudioRecording);
  // The last check to end wins; the card says what the note says.
  note_ = granted ? SystemAudioNote::allowed : SystemAudioNote::checkSoundSettings;
  // Without a permissions source nothing was really checked, so the access stays unknown and the
  // card shows no state word.
  if (deps_.permissions) systemAudio_ = granted;
  // Emitted even when the access is the same as before, since the note has been written again and
  // the count has changed.
  emit statusesChanged();
}

void OnboardingModel::setSystemAudioAccess(bool granted) {
  // An empty optional differs from both true and false, so the first answer is always reported.
  if (systemAudio_ == granted) return;
  systemAudio_ = granted;
  emit statusesChanged();
}

std::optional<QString> OnboardingModel::microphoneStateText() const {
  // Not determined covers both "not read yet" and "not asked yet", and neither gets a state word.
  if (isMicrophoneGranted() || microphone_ == PermissionStatus::notDetermined) return std::nullopt;
  return presentation(permissionState(microphone_)).label;
}

std::optional<QString> OnboardingModel::speechStateText() const {
  if (isSpeechGranted() || speech_ == PermissionStatus::notDetermined) return std::nullopt;
  return presentation(permissionState(speech_)).label;
}

std::optional<QString> OnboardingModel::systemAudioStateText() const {
  if (!systemAudio_ || *systemAudio_) return std::nullopt;
  return presentation(captureAccessState(false)).label;
}

// --- profile ---

void OnboardingModel::setDraft(const ProfileDraft& draft) {
  // Stops a view that writes the draft back on draftChanged from going round in circles.
  if (draft == draft_) return;
  draft_ = draft;
  emit draftChanged();
}

// Emits without comparing, as the file name may be new while the text is the same.
void OnboardingModel::importResume(const QString& text, const QString& fileName) {
  draft_.resume = text;
  resumeName_ = fileName;
  emit draftChanged();
}

std::optional<QString> OnboardingModel::resumeStatusText() const {
  if (!resumeName_) return std::nullopt;
  // Counts the characters a reader sees in the current résumé, so the number follows later edits
  // while the file name stays.
  return UIText::resumeFileReadShortText(*resumeName_, text::graphemeCount(draft_.resume));
}

// Read from the defaults on each call, so the model has no copy that could fall behind.
JapaneseLevel OnboardingModel::japaneseLevel() const {
  return storedJapaneseLevel(deps_.defaults.stringValue(QString::fromLatin1(kJapaneseLevelKey)));
}

void OnboardingModel::setJapaneseLevel(JapaneseLevel level) {
  deps_.defaults.set(QString::fromLatin1(kJapaneseLevelKey), toRaw(level));
}

}  // namespace orvane
