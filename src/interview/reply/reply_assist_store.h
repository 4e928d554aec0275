#pragma once

// The live reply assistant: follows the live session, records its lines, turns the other
// party's lines into questions, answers them from the company's bank, holds and queues the
// answer card and keeps a short history. Main thread only; every timer is a Scheduler task whose
// handle is dropped on cancel, so a cancelled or replaced timer never acts.

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

#include "cloud/ai_request.h"
#include "foundation/cancellation.h"
#include "foundation/scheduler.h"
#include "interview/bank/interview_bank.h"
#include "interview/records/interview_debrief.h"
#include "interview/records/interview_memory.h"
#include "interview/records/interview_rewrite_request.h"
#include "interview/records/reply_option.h"
#include "interview/records/reply_options_reading.h"
#include "interview/reply/briefing_capture.h"
#include "interview/reply/reply_assist_types.h"
#include "translation/cloud_translation_request.h"

namespace orvane {

class AssistModelRouter;
class AssistProfileStore;
class BackgroundPool;
class MissedQuestionStore;
class ReplySession;
class UserDefaults;

namespace platform {
class DocumentReader;
class ReadingService;
}  // namespace platform

class ReplyAssistStore : public QObject {
  Q_OBJECT

 public:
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
  // `partial` (may be empty) receives the options read from the text streamed so far.
  using ReplyCall = std::function<std::expected<QList<ReplyOption>, QString>(
      const QString& text, MeetingKind kind, const std::optional<MeetingProject>& project,
      const std::optional<InterviewRewriteRequest>& request, const ReplyPartialSink& partial)>;
  using DebriefCall =
      std::function<std::expected<InterviewDebrief, QString>(const InterviewDebriefInput&)>;

  struct Dependencies {
    Scheduler& scheduler;
    UserDefaults& defaults;
    AssistProfileStore& profiles;
    const platform::ReadingService& readings;
    // Optional: without a router the default AI calls fail with a clear message.
    AssistModelRouter* router = nullptr;
    // Optional until the briefing assistant is wired: briefing mode then stays off.
    BriefingCapture* briefing = nullptr;
    // Optional: without one no question is noted as missed.
    MissedQuestionStore* missedQuestions = nullptr;
    // Where the AI calls and the data load run; the shared pools when none is given.
    BackgroundPool* aiPool = nullptr;
    BackgroundPool* loadPool = nullptr;
    // The meetings folder to list; the data folder's when none is given.
    std::optional<QString> meetingsFolder;
    // Reads the PDF reference files of the live replies; without one they are skipped.
    platform::DocumentReader* documents = nullptr;
  };

  // The current turn of the other party's lines.
  struct Turn {
    QString text;      // the last 400 characters
    QString fullText;  // uncut
    bool isComplete = false;
  };
  static constexpr int kTurnTextLimit = 400;        // characters
  static constexpr int kLiveHeardLimit = 80;        // characters
  static constexpr double kEarlyAnswerDelay = 0.2;  // seconds
  static constexpr double kTurnEndDelay = 2.0;      // seconds
  static constexpr int kConsumedLimit = 4000;       // identifiers
  static constexpr int kHistoryLimit = 5;
  static constexpr int kQuestionMinimum = 8;         // characters of an unmatched question
  static constexpr double kStallPollInterval = 5;    // seconds
  static constexpr double kStallThreshold = 45;      // seconds
  static constexpr float kActivityLevelFloor = -50;  // dB, exclusive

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
  static double effectiveQuestionHold(double seconds);
  const std::optional<MeetingProject>& currentProject() const { return currentProject_; }
  void setCurrentProject(const std::optional<MeetingProject>& project);
  const std::optional<QString>& interviewCompany() const { return interviewCompany_; }
  // The assistant's stores; no missed-question store when none was given.
  AssistProfileStore& profiles() const { return profiles_; }
  MissedQuestionStore* missedQuestions() const { return missedQuestions_; }
  // The briefing assistant as this store sees it; briefingChanged() follows its changes.
  const BriefingCapture& briefing() const { return *briefing_; }
  void setInterviewCompany(const std::optional<QString>& company);
  bool isEarlyAnswerEnabled() const;

  // --- AI calls ---
  void setMemoryCall(MemoryCall call) { memoryCall_ = std::move(call); }
  void setRewriteCall(RewriteCall call) { rewriteCall_ = std::move(call); }
  void setReplyCall(ReplyCall call) { replyCall_ = std::move(call); }
  void setDebriefCall(DebriefCall call) { debriefCall_ = std::move(call); }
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
  // Installs a bank made elsewhere; a bank load under way is dropped.
  void setInterviewBank(const InterviewBank& bank);
  int interviewBankRevision() const { return interviewBankRevision_; }
  // True from a reload until its bank (or a later one) is installed.
  bool isLoadingInterviewBank() const { return bankLoad_.has_value(); }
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
  const QStringList& interviewMatchedTitles() const { return interviewMatchedTitles_; }
  const QString& missedSessionKey() const { return missedSessionKey_; }
  const QList<RecordedLine>& recordedLines() const { return recordedLines_; }
  const std::optional<QString>& savedRecordUrl() const { return savedRecordUrl_; }
  const std::optional<QString>& savedDebriefUrl() const { return savedDebriefUrl_; }
  const std::optional<QString>& lastTurnKey() const { return lastTurnKey_; }
  const std::optional<QString>& lastTurnText() const { return lastTurnText_; }
  const QSet<QUuid>& consumedLineIds() const { return consumedLineIds_; }
  const std::optional<TimePoint>& cardShownAt() const { return cardShownAt_; }
  const QList<CaptionLine>& shownQuestionLines() const { return shownQuestionLines_; }
  bool isCapturing() const { return isCapturing_; }
  bool wasRunning() const { return wasRunning_; }
  const DataLoadState& dataLoadState() const { return dataLoadState_; }
  const InterviewMemoryTracker& memoryTracker() const { return memoryTracker_; }
  const QSet<QUuid>& notedOwnLineIds() const { return notedOwnLineIds_; }
  const std::optional<QString>& earlyKey() const { return earlyKey_; }
  const std::optional<QString>& lastAnsweredFingerprint() const { return lastAnsweredFingerprint_; }
  bool isDeepeningInFlight() const { return isDeepeningInFlight_; }

  // --- following the live session ---
  // Starts following `session`, which must outlive the following or be destroyed as a QObject.
  void followSession(ReplySession* session);
  // At the end of the application: reads the followed session now instead of on the next turn,
  // so that a stop is handled, and writes the capture's record or briefing segment as it stands
  // when the stop has not been seen; what the folder refuses stays held.
  void saveForTermination();

  // --- turns and answering ---
  std::optional<Turn> currentTurn(const QList<CaptionLine>& lines) const;
  static QString lastSentences(const QString& text, int count);
  static QString turnKey(const QString& text);
  // The id of the newest line with text, "|", its text; none without such a line.
  static std::optional<QString> lineFingerprint(const QList<CaptionLine>& lines);
  bool canShowNewCard() const;
  // The prompter's queued-question control.
  void showQueuedQuestion();
  // History and bank entry choice.
  void reshowHistoryItem(const AnsweredQuestion& item);
  void chooseBankEntry(const InterviewEntry& entry);
  // The answer text on the card: the rewrite, the first option, else the entry's brief answer.
  QString shownAnswerText() const;

  // --- cloud answers, rewrites, deepening and regeneration ---
  static constexpr int kQuestionLineLimit = 14;
  // Asks the cloud for answer options to `lines`; a newer request drops the older one's replies.
  void requestCloudAnswer(const QList<CaptionLine>& lines);
  // The request every interview answer carries, filled from the card, the persona and the
  // interview so far.
  InterviewRewriteRequest makeRewriteRequest(InterviewRewriteRequest::Kind kind,
                                             const QString& heard,
                                             const std::optional<InterviewEntry>& entry) const;
  // The bank's notes, followed by the company's briefing material when there is some.
  QString companyNotesForAnswers() const;
  // The newest four history entries, oldest first.
  QStringList recentContext() const;
  // The last 14 lines, one text line each; empty when none has text.
  static QString cloudQuestionText(const QList<CaptionLine>& lines);
  // `incoming` with the ids of `keeping` at the positions both have, so that options on screen
  // keep their identity while streamed text grows.
  static QList<ReplyOption> mergedOptions(const QList<ReplyOption>& incoming,
                                          const QList<ReplyOption>& keeping);
  void startRewrite(const InterviewRewriteRequest& request);
  void deepenAnswer();
  bool canRegenerateAnswer() const;
  void regenerateAnswer();
  const std::optional<QDateTime>& answeredAt() const { return answeredAt_; }
  const std::optional<QString>& answeredLine() const { return answeredLine_; }

  // --- meeting records, minutes, to-dos, the project archive and the debrief ---
  // One blocking completion of the meeting jobs through the own cloud only: system prompt, user
  // text, time-out in seconds; a failure is its description in the interface language.
  using MeetingCall = std::function<std::expected<QString, QString>(
      const QString& system, const QString& user, double timeoutSeconds)>;
  void setMeetingCall(MeetingCall call) { meetingCall_ = std::move(call); }
  const MeetingCall& meetingCall() const { return meetingCall_; }
  static constexpr double kMinutesTimeout = 150;         // seconds
  static constexpr double kTodoTimeout = 60;             // seconds
  static constexpr double kArchiveTimeout = 120;         // seconds
  static constexpr int kMinutesTranscriptLimit = 60000;  // characters, the end kept

  const ReplyPhase& minutesPhase() const { return minutesPhase_; }
  const QString& minutes() const { return minutes_; }
  const QList<MinuteTodo>& todos() const { return todos_; }
  const ReplyPhase& todoPhase() const { return todoPhase_; }
  const ReplyPhase& dossierPhase() const { return dossierPhase_; }
  const ReplyPhase& debriefPhase() const { return debriefPhase_; }
  const std::optional<InterviewDebrief>& interviewDebrief() const { return interviewDebrief_; }
  const std::optional<QString>& debriefSaveError() const { return debriefSaveError_; }

  // Writes (or rewrites) the record of the recorded lines, after the held ones; a failure lands
  // in minutesPhase and, the first of a run of failures, in meetingRecordSaveFailed.
  void saveMeetingRecord();
  // A record the meetings folder did not take: its file name and text.
  struct HeldMeetingRecord {
    // Tells the records apart while none of them has a file: each capture's record has its own.
    quint64 id = 0;
    QString fileName;
    QString text;
    bool operator==(const HeldMeetingRecord&) const = default;
  };
  // The records whose last write failed: earlier captures' first, then the current one.
  QList<HeldMeetingRecord> heldMeetingRecords() const;
  // The last failed record write, said as the user reads it; none once a write succeeded.
  const std::optional<QString>& meetingRecordSaveFailure() const {
    return meetingRecordSaveFailure_;
  }
  // While a capture runs, the record is saved every kRecordCheckpointInterval, so that a crash
  // keeps what was said up to the last checkpoint.
  static constexpr Duration kRecordCheckpointInterval = std::chrono::seconds(30);
  // Saves the record, then makes its minutes, to-dos and the project archive.
  void finishMeetingRecord();

  // Where the meeting jobs read from; filled on the main thread, read on any.
  struct MeetingSources {
    QString supportRoot;
    QString meetingsFolder;
    platform::DocumentReader* documents = nullptr;
  };
  static QString minutesSystemPrompt(MeetingKind kind);
  static QString minutesMessage(const QString& background, const QString& archive,
                                const QString& reference, const QString& transcript);
  static QString todoPrompt();
  static QString archivePrompt();
  static QString archiveMessage(const QString& projectName, MeetingKind kind,
                                const QDateTime& meetingDate, const QString& oldArchive,
                                const QString& minutes, const QLocale& locale = QLocale::system());
  // Blocking, off the main thread.
  static std::expected<QString, QString> requestMinutes(const MeetingCall& call,
                                                        const QString& transcript, MeetingKind kind,
                                                        const std::optional<QString>& projectName,
                                                        const MeetingSources& sources);
  static std::expected<QList<MinuteTodo>, QString> extractTodos(const MeetingCall& call,
                                                                const QString& minutes);
  static std::expected<QList<MinuteTodo>, LegacyAssistResponse::CLIError> parseTodos(
      const QString& reply);
  // Never replaces an archive it could not read, nor with an empty reply.
  static std::expected<void, QString> requestProjectArchive(
      const MeetingCall& call, const QString& projectName, MeetingKind kind,
      const QDateTime& meetingDate, const QString& minutes, const QString& meetingsFolder);
  void updateProjectArchive(const QString& projectName, MeetingKind kind, const QString& minutes);

  // The interview lines when there are any, else the recorded lines.
  QList<RecordedLine> debriefSourceLines() const;
  // The newest record saved before this run, read at the data load; none once this run records.
  const std::optional<SavedMeetingRecord>& lastSavedRecord() const { return lastSavedRecord_; }
  // What a debrief reads: this run's lines, or with none of them the last saved record.
  bool debriefReadsSavedRecord() const;
  qsizetype debriefLineCount() const;
  // The company of what a debrief reads: the saved record's own (none for a record outside a
  // project), else the interview's.
  std::optional<QString> debriefCompany() const;
  // Starts a debrief whose report is saved under `baseFolder`; returns at once.
  void generateDebrief(const QString& baseFolder);
  void cancelDebrief();
  void setDraftSelected(const QUuid& id, bool selected);
  void setAllDraftsSelected(bool selected);

  // What the cloud translation of the captions is told about the user, the company and the
  // words the recogniser tends to get wrong.
  static constexpr int kBackgroundPersonaLimit = 1200;  // characters
  static constexpr int kBackgroundCompanyLimit = 800;   // characters
  static constexpr int kBackgroundTermLimit = 100;
  static constexpr int kBackgroundTermLengthLimit = 80;  // characters
  static constexpr int kBriefingNotesLimit = 2400;       // characters
  TranslationBackground translationBackground() const;

  // --- operations ---
  // Clears the live answer: memory, history, queue, rewrite, hit and heard text, options.
  void reset();
  // Re-reads the companies and the bank of the interview company on the load pool; the bank is
  // installed on the main thread when it is ready and a later reload wins. Files unchanged
  // since the installed bank was built keep that bank. Until then matching uses the bank
  // installed, or, when that is another company's or none yet, holds the question heard last.
  void reloadInterviewBank();
  // Starts a background reload of projects, companies and bank; a newer reload always wins.
  void reloadData();
  // Any thread; touches no store. Never fails: failures end in `problem` or empty parts.
  static DataSnapshot makeDataSnapshot(UserDefaults& defaults,
                                       const std::optional<QString>& projectsFolder);

 signals:

  void modeChanged();
  void isAutoReplyEnabledChanged();
  void isInterviewAutoAnswerEnabledChanged();
  void questionHoldChanged();
  void currentProjectChanged();
  void interviewCompanyChanged();
  void briefingChanged();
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
  void answeredAtChanged();
  void answeredLineChanged();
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
  void savedRecordUrlChanged();
  void lastSavedRecordChanged();
  void minutesPhaseChanged();
  // A record could not be written, after none or a successful write before it.
  void meetingRecordSaveFailed(const QString& message);
  // A write of the records was tried or a new record began: what heldMeetingRecords gives may
  // have changed.
  void heldMeetingRecordsChanged();
  void minutesChanged();
  void todosChanged();
  void todoPhaseChanged();
  void dossierPhaseChanged();
  void debriefPhaseChanged();
  void interviewDebriefChanged();
  void savedDebriefUrlChanged();
  void debriefSaveErrorChanged();

 private:
  // Following (the live session and the input watch).
  void readFollowedSession();
  void scheduleRefollow();
  void updateInputCaptureState(bool running, bool paused, bool interrupted);
  void noteInputActivity();
  void captureRunningChanged(bool running);
  // The indices of the followed lists that changed in one re-read; `whole` when any may have.
  struct FollowedChanges {
    bool whole = true;
    QList<qsizetype> lines;
    QList<qsizetype> dualLines;
  };
  bool followChangedLines(const ReplySession& session, QList<qsizetype> indices,
                          QList<qsizetype>& changed);
  void ingestLines(const FollowedChanges& changes, bool running, bool dual);
  void followOtherParty(const FollowedChanges& changes);
  // Walks `indices` of the batch, or all of it when none are given or the records were changed
  // elsewhere since the last walk (`syncedSize` no longer matches).
  void recordLines(const QList<CaptionLine>& batch, const QList<qsizetype>* indices,
                   QList<RecordedLine>& records, QHash<QUuid, int>& indexById,
                   void (ReplyAssistStore::*signal)(), qsizetype& syncedSize);
  void noteOwnFinalLines(const QList<CaptionLine>& dualLines, const QList<qsizetype>* indices);
  bool isFollowedOtherParty(const QList<CaptionLine>& lines) const;
  void syncUnconsumedPositions() const;
  void endInterviewAnswering();
  void resetMeetingRecord();
  void scheduleRecordCheckpoint();
  void resetDebrief();
  void startStallWatch();
  void pollStall();
  void evaluateStall(TimePoint now, bool interrupted);
  void setAudioStalled(bool stalled);
  MeetingSources meetingSources() const;
  void startMinutes(const QString& transcript, MeetingKind kind,
                    const std::optional<MeetingProject>& project,
                    const std::optional<QString>& recordPath);
  void startTodos(const QString& minutes);

  // Turns.
  void trackQuestion(const QList<CaptionLine>& lines, bool capturing);
  void scheduleTurnEnd(const QList<CaptionLine>& lines);
  void scheduleEarlyAnswer(const QString& text, const QString& key,
                           const QList<CaptionLine>& lines);
  void finishTurn(const QList<CaptionLine>& lines);
  void afterTurn(const QList<CaptionLine>& lines);
  void refreshInterviewMemory();

  // Answering.
  void answerTurn(const QString& text, const QList<CaptionLine>& lines, bool early);
  std::optional<InterviewMatch> followUpMatch(const QString& text, const QString& lastSentence,
                                              const std::optional<InterviewMatch>& bestMatch);
  void showQuestion(const QueuedQuestion& question, bool autoAnswer, bool speculative);
  void queueQuestion(const QueuedQuestion& question);
  void answerFromBank(const InterviewEntry& entry, const QString& heard);
  void recordMatchedTitle(const InterviewEntry& entry);
  void noteMissedQuestion(const QString& heard);
  void archiveShownQuestion();
  InterviewMatch chosenMatch(const InterviewEntry& entry) const;

  // Data loading.
  struct DataLoadStart {
    int generation = 0;
    std::optional<QString> savedProjectName;
  };
  void applyDataSnapshot(const DataSnapshot& snapshot, const DataLoadStart& start);
  // The bank folder, after the example bank was written into it when it is the default one.
  static QString installSampleBankIfDefault(const QString& folder, const QString& defaultFolder);

  // Bank loading: what a load reads and what it found.
  struct BankLoadRequest {
    std::optional<QString> company;
    QString folder;
    bool operator==(const BankLoadRequest&) const = default;
  };
  struct BankLoadResult {
    InterviewBankFiles files;
    std::optional<InterviewBank> bank;  // none: the installed bank's files are unchanged
    QStringList noteCompanies;
    QStringList companies;
  };
  struct BankLoad {
    int generation = 0;
    BankLoadRequest request;
    bool again = false;  // reloaded meanwhile for the same files: look once more when done
  };
  // A turn heard while no bank of the interview company was installed.
  struct HeldTurn {
    QString text;
    QList<CaptionLine> lines;
    bool early = false;
  };
  void startBankLoad(const BankLoadRequest& request);
  void finishBankLoad(int generation, const BankLoadResult& result);
  void installInterviewBank(const InterviewBank& bank);

  template <class T, class Signal>
  void assign(T& field, const T& value, Signal signal) {
    if (field == value) return;
    field = value;
    emit(this->*signal)();
  }

  void resetRewriteState();
  void cancelRequest();
  void installDefaultCalls(const Dependencies& dependencies);
  void scheduleQueuedQuestion();
  // Every write of the rewrite phase; leaving thinking ends a deepening.
  void setRewritePhase(const ReplyPhase& phase);
  // Runs work posted from the thread of an AI call on the main thread, in posting order.
  std::function<void(std::function<void()>)> mainThreadHop() const;

  Scheduler& scheduler_;
  UserDefaults& defaults_;
  AssistProfileStore& profiles_;
  const platform::ReadingService& readings_;
  AssistModelRouter* router_;
  BriefingCapture* briefing_;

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
  int bankGeneration_ = 0;
  std::optional<BankLoad> bankLoad_;
  // What the installed bank was built from; none for a bank set by hand.
  std::optional<InterviewBankFiles> installedBankFiles_;
  QStringList installedNoteCompanies_;
  // False while the installed bank belongs to another company or to none loaded yet.
  bool isBankForCompany_ = false;
  std::optional<HeldTurn> heldTurn_;
  std::optional<QString> interviewHeard_;
  // The heard text is only the question of an entry the user paged to, not something heard:
  // paging on must carry it along, or the card pairs one entry's answer with another's question.
  bool heardIsPagedEntry_ = false;
  InterviewMemoryTracker memoryTracker_;
  std::optional<CancellationToken> memoryTask_;
  std::optional<InterviewMatch> interviewHit_;
  ReplyPhase rewritePhase_;
  bool isDeepeningInFlight_ = false;
  bool rewriteFirstTextSeen_ = false;
  std::optional<QDateTime> answeredAt_;
  std::optional<QString> answeredLine_;
  std::optional<ReplyOption> rewrite_;
  std::optional<QString> liveHeard_;
  std::optional<QueuedQuestion> queuedQuestion_;
  QList<AnsweredQuestion> interviewHistory_;
  bool isAnswerPinned_ = false;
  double questionHold_ = kDefaultQuestionHold;
  bool isAudioStalled_ = false;
  QList<RecordedLine> interviewSessionLines_;
  QStringList interviewMatchedTitles_;
  QString missedSessionKey_;
  QList<RecordedLine> recordedLines_;
  std::optional<QString> savedRecordUrl_;
  // The current record's last write failed: its lines are newer than any file.
  bool recordUnsaved_ = false;
  // The current record's id; the next capture's record gets the next.
  quint64 recordId_ = 1;
  // Records of earlier captures whose last write failed: kept until written.
  struct PendingRecord {
    quint64 id = 0;
    // Where it was written before; none when no write of it succeeded yet.
    std::optional<QString> path;
    QList<RecordedLine> lines;
    QDateTime fallback;
    // The project whose folder a first write goes to.
    std::optional<QString> projectName;
  };
  QList<PendingRecord> pendingRecords_;
  std::optional<QString> meetingRecordSaveFailure_;
  std::optional<SavedMeetingRecord> lastSavedRecord_;
  std::optional<QString> savedDebriefUrl_;
  ReplyPhase minutesPhase_;
  QString minutes_;
  QList<MinuteTodo> todos_;
  ReplyPhase todoPhase_;
  ReplyPhase dossierPhase_;
  ReplyPhase debriefPhase_;
  std::optional<InterviewDebrief> interviewDebrief_;
  std::optional<QString> debriefSaveError_;
  std::optional<CancellationToken> minutesTask_;
  std::optional<CancellationToken> debriefTask_;
  // Bumped by every record reset: the untracked to-do and archive jobs of an earlier record
  // leave the store alone.
  int recordGeneration_ = 0;
  MeetingCall meetingCall_;
  platform::DocumentReader* documents_ = nullptr;
  std::optional<CancellationToken> requestTask_;
  std::optional<CancellationToken> rewriteTask_;
  std::optional<QUuid> rewriteToken_;
  std::optional<QUuid> requestToken_;
  std::optional<ReplyOption> rewriteBeforeDeepening_;
  TimerHandle queueTask_;
  std::optional<QString> lastTurnKey_;
  std::optional<QString> lastTurnText_;
  QSet<QUuid> consumedLineIds_;
  std::optional<TimePoint> cardShownAt_;
  QList<CaptionLine> shownQuestionLines_;
  TimePoint captureStartedAt_ = TimePoint::min();
  bool isCapturing_ = false;
  TimerHandle turnTask_;
  TimerHandle earlyTask_;
  std::optional<QString> earlyKey_;
  bool wasRunning_ = false;
  DataLoadState dataLoadState_ = DataLoadState::loading();
  QSet<QUuid> notedOwnLineIds_;
  std::optional<CancellationToken> dataLoadTask_;
  int dataLoadGeneration_ = 0;
  std::optional<QString> meetingsFolder_;
  std::optional<QString> lastAnsweredFingerprint_;
  std::optional<TimePoint> questionTextSeenAt_;
  std::optional<QString> questionTextKey_;
  bool pendingSpeculative_ = false;
  QHash<QUuid, int> interviewSessionLineIndexById_;
  QHash<QUuid, int> recordIndexById_;
  QPointer<ReplySession> followedSession_;
  QMetaObject::Connection followConnection_;
  bool refollowArmed_ = false;
  QList<CaptionLine> followedLines_;
  QList<CaptionLine> followedDualLines_;
  bool followedRunning_ = false;
  // Kept from the changed lines only, so that a re-read costs what changed, not the session.
  bool followWhole_ = true;
  bool followedDual_ = false;
  QList<CaptionLine> otherPartyLines_;
  QList<qsizetype> otherPartyPlaceOfLine_;  // per followed line: its place above, or -1
  // Places in otherPartyLines_ of lines not consumed, for consumedLineIds_ of the size noted.
  mutable QList<qsizetype> unconsumedPlaces_;
  mutable qsizetype unconsumedForSize_ = -1;
  qsizetype recordedSyncedSize_ = -1;
  qsizetype interviewSyncedSize_ = -1;
  qsizetype notedSyncedSize_ = -1;
  std::optional<TimePoint> lastInputActivityAt_;
  bool inputCaptureRunning_ = false;
  bool inputCapturePaused_ = false;
  TimerHandle stallTask_;
  TimerHandle recordCheckpointTask_;
  std::optional<qint64> lastPolledSampleCount_;
  DisabledBriefingCapture disabledBriefing_;
  MissedQuestionStore* missedQuestions_;
  BackgroundPool& aiPool_;
  BackgroundPool& loadPool_;

  MemoryCall memoryCall_;
  RewriteCall rewriteCall_;
  ReplyCall replyCall_;
  DebriefCall debriefCall_;

  // Cancelled with the store: the AI calls under way end instead of running to their time-out.
  CancellationToken lifetime_;
  // Dropped timers and tasks see this and do nothing once the store is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvane
