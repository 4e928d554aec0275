#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "interview/persona/profile_draft.h"
#include "model/japanese_level.h"
#include "model/language_option.h"
#include "model/start_failure_recovery.h"
#include "session/system_permissions.h"

namespace orvane {

class AssistProfileStore;
class TranslationSessionStore;
class UserDefaults;

inline constexpr const char* kOnboardingCompletedKey = "orvane.onboarding.completed";
inline constexpr const char* kOnboardingDemoPageKey = "orvane.onboarding.demoPage";

// The three-page guide's state and decisions, without a window: the page and its frame, the
// languages written through the session store, the permission statuses and the computer-audio
// note, the profile draft with the résumé's name and the Japanese level. Every choice but the
// draft is stored at once; the draft reaches the personas only through getStarted(). Whenever
// it goes away, the guide counts as completed. Main thread.
class OnboardingModel : public QObject {
  Q_OBJECT

 public:
  static constexpr int kPageCount = 3;

  struct Dependencies {
    TranslationSessionStore& session;
    AssistProfileStore& profiles;
    UserDefaults& defaults;
    // None: no status is ever read and the permission buttons only open pages.
    SystemPermissions* permissions = nullptr;
    // Whether the desktop has the settings page of a permission; none: it has every page.
    std::function<bool(PrivacySettingsPane pane)> hasPane = nullptr;
    std::optional<int> initialPage = std::nullopt;
    // Ends the guide (the host closes it); called once per completion.
    std::function<void()> finish = nullptr;
  };

  // The note under the computer-audio card after a press.
  enum class SystemAudioNote { allowed, checkSoundSettings };

  explicit OnboardingModel(Dependencies dependencies, QObject* parent = nullptr);
  // Marks the guide completed.
  ~OnboardingModel() override;

  // The given page, else the stored demo page when it is an integer, else 0; within 0…2.
  static int initialPage(std::optional<int> given, const UserDefaults& defaults);

  // --- the frame ---
  int page() const { return page_; }
  bool showsBack() const { return page_ > 0; }
  bool showsSkipLink() const { return page_ < 2; }
  bool showsSkipButton() const { return page_ == 2; }
  bool showsMascot() const { return page_ < 2; }
  QString primaryTitle() const;
  QString stepLabel() const;

  void next();
  void back();
  // Page 2: the draft into the personas, then completed, then finish.
  void getStarted();
  // Page 2: the draft is dropped; what was stored on the way stays.
  void skipStep();
  // Pages 0 and 1.
  void skipForNow();

  // --- languages ---
  TranslationSessionStore& session() const { return deps_.session; }
  QList<LanguageOption> sourceChoices() const;
  QList<LanguageOption> targetChoices() const;
  // Through the store's pair rules; the store may refuse, swap or keep the pair.
  void chooseSource(const LanguageOption& option);
  void chooseTarget(const LanguageOption& option);

  // --- permissions ---
  PermissionStatus microphoneStatus() const { return microphone_; }
  PermissionStatus speechStatus() const { return speech_; }
  bool isMicrophoneGranted() const { return microphone_ == PermissionStatus::authorized; }
  bool isSpeechGranted() const { return speech_ == PermissionStatus::authorized; }
  // Whether the card's button shows: not granted, and either a request to make or a page to open.
  bool showsMicrophoneButton() const;
  bool showsSpeechButton() const;
  // What the sound server last said of the computer's audio; none before it answered.
  std::optional<bool> systemAudioAccess() const { return systemAudio_; }
  bool isSystemAudioGranted() const { return systemAudio_.value_or(false); }
  // The state word a card shows beside (or instead of) its button while not granted, in the
  // settings' words; none while granted or not yet read.
  std::optional<QString> microphoneStateText() const;
  std::optional<QString> speechStateText() const;
  std::optional<QString> systemAudioStateText() const;
  const std::optional<SystemAudioNote>& systemAudioNote() const { return note_; }
  std::optional<QString> systemAudioNoteText() const;
  int pendingSystemAudioChecks() const { return audioChecks_; }

  // Reads the computer-audio access, the microphone status, then the speech status (on
  // appearance and activation).
  void refreshStatuses();
  // Not determined: asks, then reads both statuses again; otherwise opens the settings page.
  void pressMicrophone();
  void pressSpeech();
  // Checks capture access (check, request, check again) and writes the note; without access
  // the sound settings open first. Every press writes the note again.
  void pressSystemAudio();

  // --- profile ---
  const ProfileDraft& draft() const { return draft_; }
  void setDraft(const ProfileDraft& draft);
  // The text read from a file replaces the résumé; the file's name is kept for the status.
  void importResume(const QString& text, const QString& fileName);
  const std::optional<QString>& resumeName() const { return resumeName_; }
  // "Read “cv.pdf”, 856 characters" with the résumé's current length; none before an import.
  std::optional<QString> resumeStatusText() const;
  JapaneseLevel japaneseLevel() const;
  void setJapaneseLevel(JapaneseLevel level);

 signals:
  void pageChanged();
  void statusesChanged();
  void draftChanged();

 private:
  void complete();
  void markCompleted();
  bool hasPane(PrivacySettingsPane pane) const;
  // Runs `work` on the main thread while the model `alive` stands for lives.
  static void onMain(const std::shared_ptr<bool>& alive, std::function<void()> work);
  void finishSystemAudioCheck(bool granted);
  void setSystemAudioAccess(bool granted);

  Dependencies deps_;
  int page_ = 0;
  ProfileDraft draft_;
  std::optional<QString> resumeName_;
  PermissionStatus microphone_ = PermissionStatus::notDetermined;
  PermissionStatus speech_ = PermissionStatus::notDetermined;
  std::optional<SystemAudioNote> note_;
  std::optional<bool> systemAudio_;
  int audioChecks_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvane
