/*
 * Declares the state behind the live answer card as a QObject that is read through getters and
 * watched through signals without arguments. Settings, caption records, the current hit, its
 * rewrite and the queued question live side by side in one object, so a change of capture state
 * can reset them together. Slow work goes through four replaceable function objects, paired with
 * cancellation and identity tokens. Field changes made through assign signal only when the value
 * differs.
 */
#pragma once

// The live reply assistant: follows the live session, records its lines, turns the other
// party's lines into questions, answers them from the company's bank, holds and queues the
// answer card and keeps a short history. Main thread only; every timer is a Scheduler task whose
// handle is dropped on cancel, so a cancelled or replaced timer never acts.

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

#include "cloud/ai_request.h"
#include "foundation/cancellation.h"
#include "foundation/scheduler.h"
#include "interview/interview_bank.h"
#include "interview/interview_debrief.h"
#include "interview/interview_memory.h"
#include "interview/interview_rewrite_request.h"
#include "interview/reply_assist_types.h"
#include "interview/reply_option.h"

namespace orvane {

// Forward declarations are enough here, because the class holds these types only by reference or
// pointer.
class AssistModelRouter;
class AssistProfileStore;
class UserDefaults;

namespace platform {
class ReadingService;
}

class ReplyAssistStore : public QObject {
  Q_OBJECT

 public:
  // Keys into UserDefaults. If one of these strings changes, a value saved under the old one is no
  // longer found.
  static constexpr const char* kModeKey = "orvane.assistMode";
  static constexpr const char* kAutoReplyKey = "orvane.autoReply";
  static constexpr const char* kInterviewAutoAnswerKey = "orvane.interviewAutoAnswer";
  static constexpr const char* kQuestionHoldKey = "orvane.questionHold";
  static constexpr const char* kInterviewCompanyKey = "orvane.interviewCompany";
  static constexpr const char* kCurrentProjectKey = "orvane.currentProject";
  static constexpr const char* kEarlyAnswerKey = "orvane.earlyAnswer";

  static constexpr double kDefaultQuestionHold = 12.0;  // seconds
  // A longer wait would outgrow the scheduler's duration; nobody holds a card for a day.
  static constexpr double kMaximumQuestionHold = 24 * 60 * 60;

  // The four AI calls. Each blocks its (background) thread; the store never calls them on the
  // main thread. A failure is its description in the interface language.
  using MemoryCall = std::function<std::expected<QString, QString>(const AIRequest&)>;
  using RewriteCall = std::function<std::expected<ReplyOption, QString>(
      const InterviewRewriteRequest&, const std::function<void(const ReplyOption&)>& partial)>;
  using ReplyCall = std::function<std::expected<QList<ReplyOption>, QString>(
      const QString& text, MeetingKind kind, const std::optional<MeetingProject>& project,
      const std::optional<InterviewRewriteRequest>& request)>;
  using DebriefCall =
      std::function<std::expected<InterviewDebrief, QString>(const InterviewDebriefInput&)>;

  // The references have no default, so a caller must supply them, and the objects must outlive the
  // store, which keeps references to them and not copies.
  struct Dependencies {
    Scheduler& scheduler;
    UserDefaults& defaults;
    AssistProfileStore& profiles;
    const platform::ReadingService& readings;
    // Optional: without a router the default AI calls fail with a clear message.
    AssistModelRouter* router = nullptr;
  };

  // Reads the six settings (the mode always starts as interview), restores the company with its
  // side effects and starts the first data reload.
  explicit ReplyAssistStore(Dependencies dependencies, QObject* parent = nullptr);
  ~ReplyAssistStore() override;

  // --- settings ---
  AssistMode mode() const { return mode_; }
  void setMode(AssistMode mode);
  bool isAutoReplyEnabled() const { return isAutoReplyEnabled_; }
  void setAutoReplyEnabled(bool enabled);
  bool isInterviewAutoAnswerEnabled() const { return isInterviewAutoAnswerEnabled_; }
  void setInterviewAutoAnswerEnabled(bool enabled);
  double questionHold() const { return questionHold_; }
  // Only a finite, non-negative hold takes effect, capped at a day; anything else counts as 12.
  void setQuestionHold(double seconds);
  // Static, so the rule can be applied without a store: -1 gives 12, 0 stays 0 and 100000 is cut
  // to 86400.
  static double effectiveQuestionHold(double seconds);
  const std::optional<MeetingProject>& currentProject() const { return currentProject_; }
  void setCurrentProject(const std::optional<MeetingProject>& project);
  const std::optional<QString>& interviewCompany() const { return interviewCompany_; }
  void setInterviewCompany(const std::optional<QString>& company);
  // Unlike the settings above, this one has no field, setter or change signal in the class, so
  // code that depends on it has to ask each time.
  bool isEarlyAnswerEnabled() const;

  // --- AI calls ---
  void setMemoryCall(MemoryCall call) { memoryCall_ = std::move(call); }
  void setRewriteCall(RewriteCall call) { rewriteCall_ = std::move(call); }
  void setReplyCall(ReplyCall call) { replyCall_ = std::move(call); }
  void setDebriefCall(DebriefCall call) { debriefCall_ = std::move(call); }
  // These getters return a reference to the member itself, so a later set call changes what the
  // reference shows. Work bound for another thread needs its own copy of the function.
  const MemoryCall& memoryCall() const { return memoryCall_; }
  const RewriteCall& rewriteCall() const { return rewriteCall_; }
  const ReplyCall& replyCall() const { return replyCall_; }
  const DebriefCall& debriefCall() const { return debriefCall_; }

  // --- observed state ---
  bool isPanelVisible() const { return isPanelVisible_; }
  void setPanelVisible(bool visible);
  const QList<MeetingProject>& projects() const { return projects_; }
  const std::optional<MeetingProject>& meetingProject() const { return meetingProject_; }
  MeetingKind activeMeetingKind() const;
  const ReplyPhase& phase() const { return phase_; }
  const QList<ReplyOption>& options() const { return options_; }
  const QStringList& interviewCompanies() const { return interviewCompanies_; }
  const InterviewBank& interviewBank() const { return interviewBank_; }
  void setInterviewBank(const InterviewBank& bank);
  int interviewBankRevision() const { return interviewBankRevision_; }
  const std::optional<QString>& interviewHeard() const { return interviewHeard_; }
  const std::optional<InterviewMatch>& interviewHit() const { return interviewHit_; }
  const ReplyPhase& rewritePhase() const { return rewritePhase_; }
  const std::optional<ReplyOption>& rewrite() const { return rewrite_; }
  const std::optional<QString>& liveHeard() const { return liveHeard_; }
  const std::optional<QueuedQuestion>& queuedQuestion() const { return queuedQuestion_; }
  const QList<AnsweredQuestion>& interviewHistory() const { return interviewHistory_; }
  bool isAnswerPinned() const { return isAnswerPinned_; }
  void setAnswerPinned(bool pinned);
  bool isAudioStalled() const { return isAudioStalled_; }
  const QList<RecordedLine>& interviewSessionLines() const { return interviewSessionLines_; }
  // Lists the bank's wording and not the heard text: a question heard with a closing full stop
  // appears here without it.
  const QStringList& interviewMatchedTitles() const { return interviewMatchedTitles_; }
  const QString& missedSessionKey() const { return missedSessionKey_; }
  const QList<RecordedLine>& recordedLines() const { return recordedLines_; }
  // No signal announces this value or the debrief's, so a view cannot wait for them on this class.
  // The next capture start looks at both to decide whether the previous record or debrief is
  // reset.
  const std::optional<QString>& savedRecordUrl() const { return savedRecordUrl_; }
  const std::optional<QString>& savedDebriefUrl() const { return savedDebriefUrl_; }
  const std::optional<QString>& lastTurnKey() const { return lastTurnKey_; }
  const std::optional<QString>& lastTurnText() const { return lastTurnText_; }
  // A line that is answered at once enters this set only when its turn ends. The set is emptied
  // when a new capture starts.
  const QSet<QUuid>& consumedLineIds() const { return consumedLineIds_; }
  const std::optional<TimePoint>& cardShownAt() const { return cardShownAt_; }
  const QList<CaptionLine>& shownQuestionLines() const { return shownQuestionLines_; }
  bool isCapturing() const { return isCapturing_; }
  bool wasRunning() const { return wasRunning_; }
  const DataLoadState& dataLoadState() const { return dataLoadState_; }
  const InterviewMemoryTracker& memoryTracker() const { return memoryTracker_; }
  const QSet<QUuid>& notedOwnLineIds() const { return notedOwnLineIds_; }

  // --- operations ---
  // Clears the live answer: memory, history, queue, rewrite, hit and heard text, options.
  void reset();
  // Re-reads the companies and the bank of the interview company, synchronously.
  void reloadInterviewBank();

 signals:
  // The signals carry no value: a slot calls the getter, which already returns the new state
  // because assign writes the field before it emits.
  void modeChanged();
  void isAutoReplyEnabledChanged();
  void isInterviewAutoAnswerEnabledChanged();
  void questionHoldChanged();
  void currentProjectChanged();
  void interviewCompanyChanged();
  void isPanelVisibleChanged();
  void projectsChanged();
  void meetingProjectChanged();
  void phaseChanged();
  void optionsChanged();
  void interviewCompaniesChanged();
  void interviewBankChanged();
  void interviewHeardChanged();
  void interviewHitChanged();
  void rewritePhaseChanged();
  void rewriteChanged();
  void liveHeardChanged();
  void queuedQuestionChanged();
  void interviewHistoryChanged();
  void isAnswerPinnedChanged();
  void isAudioStalledChanged();
  void interviewSessionLinesChanged();
  void interviewMatchedTitlesChanged();
  void missedSessionKeyChanged();
  void recordedLinesChanged();
  void consumedLineIdsChanged();
  void shownQuestionLinesChanged();
  void isCapturingChanged();
  void dataLoadStateChanged();

 private:
  // T is deduced from both the field and the value, so the two types must match exactly; an
  // optional field needs an optional value. The signal is passed as a pointer to a member of this
  // class, which lets one helper serve every kind of field.
  template <class T, class Signal>
  void assign(T& field, const T& value, Signal signal) {
    // An equal value returns without a signal. This lets callers assign unconditionally, as the
    // stall watchdog does on each poll, without waking observers.
    if (field == value) return;
    field = value;
    emit(this->*signal)();
  }

  void resetRewriteState();
  void cancelRequest();
  void installDefaultCalls();
  void scheduleQueuedQuestion();

  // The services here are borrowed, and the store does not own them.
  Scheduler& scheduler_;
  UserDefaults& defaults_;
  AssistProfileStore& profiles_;
  const platform::ReadingService& readings_;
  // May be null, as Dependencies allows.
  AssistModelRouter* router_;

  AssistMode mode_ = AssistMode::interview;
  bool isAutoReplyEnabled_ = true;
  bool isInterviewAutoAnswerEnabled_ = true;
  bool isPanelVisible_ = false;
  QList<MeetingProject> projects_;
  std::optional<MeetingProject> currentProject_;
  std::optional<MeetingProject> meetingProject_;
  ReplyPhase phase_;
  QList<ReplyOption> options_;
  std::optional<QString> interviewCompany_;
  QStringList interviewCompanies_;
  InterviewBank interviewBank_ = InterviewBank::empty();
  int interviewBankRevision_ = 0;
  bool isApplyingLoadedBank_ = false;
  std::optional<QString> interviewHeard_;
  InterviewMemoryTracker memoryTracker_;
  std::optional<CancellationToken> memoryTask_;
  std::optional<InterviewMatch> interviewHit_;
  ReplyPhase rewritePhase_;
  bool isDeepeningInFlight_ = false;
  std::optional<ReplyOption> rewrite_;
  std::optional<QString> liveHeard_;
  std::optional<QueuedQuestion> queuedQuestion_;
  QList<AnsweredQuestion> interviewHistory_;
  bool isAnswerPinned_ = false;
  double questionHold_ = kDefaultQuestionHold;
  bool isAudioStalled_ = false;
  // Fed from the same batches as recordedLines_, but only in interview mode, and with an index of
  // its own.
  QList<RecordedLine> interviewSessionLines_;
  QStringList interviewMatchedTitles_;
  QString missedSessionKey_;
  // Holds one entry for each line id in the order the lines were first seen. A later wording of a
  // line overwrites its entry in place.
  QList<RecordedLine> recordedLines_;
  std::optional<QString> savedRecordUrl_;
  std::optional<QString> savedDebriefUrl_;
  std::optional<CancellationToken> requestTask_;
  std::optional<CancellationToken> rewriteTask_;
  // Dropped when the running rewrite is cancelled, so no token remains for a late result to match.
  std::optional<QUuid> rewriteToken_;
  std::optional<QUuid> requestToken_;
  // The answer that was on show before a deepening began. It is put back if capture ends while the
  // work is still running, and then cleared.
  std::optional<ReplyOption> rewriteBeforeDeepening_;
  // Cancelled when interview answering ends, so that no queued question replaces the card after
  // capture has stopped.
  TimerHandle queueTask_;
  // Key of the latest turn. A question answered from its first final line comes up again at the
  // turn end, and the equal key marks it as a repeat. Reset at capture start, so the same question
  // can be answered in the next session.
  std::optional<QString> lastTurnKey_;
  std::optional<QString> lastTurnText_;
  QSet<QUuid> consumedLineIds_;
  std::optional<TimePoint> cardShownAt_;
  QList<CaptionLine> shownQuestionLines_;
  // The minimum stands for "no capture yet" and compares as earlier than any real time.
  TimePoint captureStartedAt_ = TimePoint::min();
  bool isCapturing_ = false;
  TimerHandle turnTask_;
  // Waits on a partial line. Text that grows into a new key starts the wait again, so an early
  // answer needs a short pause in the speech.
  TimerHandle earlyTask_;
  std::optional<QString> earlyKey_;
  // The running state handled last. Comparing it with the incoming state is what separates a real
  // start or stop from a repeated report.
  bool wasRunning_ = false;
  DataLoadState dataLoadState_ = DataLoadState::loading();
  // Each change hands over the full list of lines again, so without these ids a final line of the
  // user's own would enter the memory many times.
  QSet<QUuid> notedOwnLineIds_;

  MemoryCall memoryCall_;
  RewriteCall rewriteCall_;
  ReplyCall replyCall_;
  DebriefCall debriefCall_;

  // Dropped timers and tasks see this and do nothing once the store is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvane
