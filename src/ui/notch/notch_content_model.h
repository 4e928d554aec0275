#pragma once

#include <QObject>
#include <QRectF>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

#include "foundation/scheduler.h"
#include "model/start_failure_recovery.h"
#include "ui/notch/caption_feed_viewport.h"
#include "ui/notch/capture_phase.h"

namespace orvane {

class TranslationSessionStore;
class WorkbenchModel;
class UserDefaults;
class Announcer;

// Only changes into or out of a transitional phase are worth telling a screen-reader user.
bool isAnnouncedPhaseChange(CapturePhase from, CapturePhase to);

// The interview trace as the panel content writes it: the message is produced only when the
// sink writes it.
using InterviewTraceSink = std::function<void(const std::function<QString()>& message)>;

// Where the floating failure card and toast go over the work view: a centred column 86 below
// the top, 24 in from the sides, 8 between the card (at most 680 wide) and the toast.
struct NotchContentFloatingLayout {
  static constexpr double kTopInset = 86;
  static constexpr double kSideInset = 24;
  static constexpr double kSpacing = 8;
  static constexpr double kCardMaxWidth = 680;

  std::optional<QRectF> card;
  std::optional<QRectF> toast;

  // `cardHeightForWidth` gives the card's height at a width; `toastSize` the toast's own size.
  static NotchContentFloatingLayout make(double width,
                                         const std::function<double(double)>& cardHeightForWidth,
                                         std::optional<QSizeF> toastSize);

  // How far down from the top the stack reaches, with the spacing below it, while `toastShown`
  // of the toast has come in (0 above the top edge, 1 in place): the work view keeps that free
  // so that nothing floats over its content. 0 while nothing shows.
  double coveredHeight(double toastShown) const;
};

// What the notch panel's content decides: the start-failure card and its recoveries, the
// settings requests, the transcript library sheet, the onboarding gate, the language-change
// dialog, the capture phase announcements and the interview trace's caption lines and automatic
// start. Built once at start-up and kept for the run. Main thread only.
class NotchContentModel : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kOnboardingCompletedKey = "orvane.onboarding.completed";
  static constexpr int kAutostartAttempts = 20;
  static constexpr Duration kAutostartInterval = std::chrono::seconds(2);

  struct Dependencies {
    TranslationSessionStore& session;
    WorkbenchModel& workbench;
    UserDefaults& standardDefaults;
    Scheduler& scheduler;
    Announcer& announcer;
    // The interview trace switch: it skips the onboarding and starts an interview by itself.
    bool interviewTraceEnabled = false;
    // Where trace lines go; none writes nothing, while the switch still acts.
    InterviewTraceSink trace = nullptr;
    // Puts the reply assistant into interview mode before the automatic start.
    std::function<void()> switchAssistantToInterview = nullptr;
    std::optional<CaptionFeedViewportState> initialCaptionViewport = std::nullopt;
  };

  explicit NotchContentModel(Dependencies dependencies, QObject* parent = nullptr);
  ~NotchContentModel() override;

  // The first appearance: the pending settings request, the onboarding gate, the failure card
  // already there, and the automatic start. Later calls do nothing.
  void appear();

  // The start-failure card: shown while the store holds a message.
  std::optional<QString> failureMessage() const;
  std::optional<StartFailureRecovery> recoveryAction() const;
  static QString recoveryTitle(StartFailureRecovery action);
  void recover(StartFailureRecovery action);
  void dismissFailure();

  std::optional<QString> toastMessage() const;

  bool isLibraryPresented() const { return isLibraryPresented_; }
  void setLibraryPresented(bool presented);

  // The language-change dialog: present while a change is pending.
  bool isLanguageDialogPresented() const;
  static QString languageDialogTitle();
  std::optional<QString> languageDialogMessage() const;
  void startNewSession();
  void keepCurrentSession();
  // The dialog closed for any reason.
  void setLanguageDialogPresented(bool presented);

  bool isMainCaptionVisible() const { return isMainCaptionVisible_; }
  void setMainCaptionVisible(bool visible);

  // Kept here so the reading position survives rebuilds of the work view.
  CaptionFeedViewportState& captionViewport() { return captionViewport_; }

 signals:
  void failureCardChanged();
  void toastChanged();
  void isLibraryPresentedChanged();
  void languageDialogChanged();

 private:
  void handleSettingsRequest();
  void handleFailureMessageChanged();
  void schedulePhaseCheck();
  void checkPhase();
  void handleLinesChanged();
  void trace(const std::function<QString()>& message) const;
  void autostartAttempt(int attempt);
  CapturePhase currentPhase() const;

  TranslationSessionStore& session_;
  WorkbenchModel& workbench_;
  UserDefaults& standardDefaults_;
  Scheduler& scheduler_;
  Announcer& announcer_;
  bool interviewTraceEnabled_;
  InterviewTraceSink trace_;
  std::function<void()> switchAssistantToInterview_;

  bool hasAppeared_ = false;
  bool isLibraryPresented_ = false;
  bool isMainCaptionVisible_ = false;
  CaptionFeedViewportState captionViewport_;
  std::optional<QString> announcedFailure_;
  CapturePhase phase_;
  bool isPhaseCheckPosted_ = false;
  std::optional<QUuid> lastLineId_;
  QString lastLineTranslation_;
  TimerHandle autostartTimer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvane
