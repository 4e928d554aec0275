#pragma once

// The live side of the briefing assistant: keeps the prepare form and the briefing-mode switch
// across launches, collects a capture's caption lines into one segment, stores it at a
// checkpoint every kCheckpointInterval while the capture runs (so that a crash keeps the talk up
// to the last one) and completes it when the capture ends, and keeps the live hints of the talk
// (Q&A time, covered and asked prepared questions, the AI's key points and suggestions). Made once
// by the application. Main thread only.

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

#include "briefing/briefing_live_state.h"
#include "briefing/briefing_service.h"
#include "briefing/prepared_question.h"
#include "core/speaker.h"
#include "foundation/cancellation.h"
#include "foundation/scheduler.h"
#include "model/caption_line.h"

namespace orvane {

class BriefingStore;
class UserDefaults;

class BriefingSessionController : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kEnabledKey = "orvane.briefing.enabled";
  static constexpr const char* kFormKey = "orvane.briefing.form";
  static constexpr int kHotwordLimit = 40;
  static constexpr int kLiveMinimumCharacters = 350;
  static constexpr double kLiveMinimumSeconds = 40;
  static constexpr int kRefreshFallbackCharacters = 600;
  static constexpr double kMatchThreshold = 0.6;
  static constexpr int kQATimeLineCount = 4;
  static constexpr int kMaxNotedPoints = 15;
  static constexpr Duration kCheckpointInterval = std::chrono::seconds(30);

  struct QuestionStatus {
    QUuid id;
    QString text;
    std::optional<QString> quote;
    bool isAsked = false;
    bool operator==(const QuestionStatus&) const = default;
  };

  // The selected persona as it speaks for a company; asked when a live update starts.
  using PersonaProvider = std::function<BriefingPersona(const QString& company)>;

  // Reads the switch and the form from `defaults`. All references must outlive the controller.
  BriefingSessionController(BriefingStore& store, BriefingService service, UserDefaults& defaults,
                            Scheduler& scheduler, PersonaProvider persona,
                            QObject* parent = nullptr);
  ~BriefingSessionController() override;

  bool isEnabled() const { return isEnabled_; }
  void setEnabled(bool enabled);
  const QString& company() const { return company_; }
  void setCompany(const QString& company);
  const QString& position() const { return position_; }
  void setPosition(const QString& position);
  const QString& companyUrl() const { return companyUrl_; }
  void setCompanyUrl(const QString& url);
  const QList<PreparedQuestion>& questions() const { return questions_; }
  void setQuestions(const QList<PreparedQuestion>& questions);

  bool isCapturing() const { return isCapturing_; }
  const BriefingLiveState& liveState() const { return liveState_; }
  bool isQATime() const { return isQATime_; }
  const std::optional<QString>& liveError() const { return liveError_; }
  bool liveUpdating() const { return liveUpdating_; }
  const std::optional<QUuid>& lastRecordId() const { return lastRecordId_; }
  const QMap<int, QString>& localAnswered() const { return localAnswered_; }
  const QMap<int, QString>& localAsked() const { return localAsked_; }

  bool hasCompany() const;
  QStringList recognitionHotwords() const;
  // The questions whose text is not blank after trimming spaces and tabs; line breaks count.
  QList<PreparedQuestion> nonEmptyQuestions() const;
  // The line's latest text with its speaker label; none for a line without text.
  std::optional<QString> labelledLineText(const QUuid& lineId) const;

  // The callers check isCapturing(): begin only while idle, end only while capturing.
  void beginCapture();
  // The session's whole current line list; idempotent per line id.
  void ingest(const QList<CaptionLine>& lines, bool isRunning);
  // The same intake reading only the lines at `changed` (indexes into `lines`): a long talk then
  // costs each caption update only its changed lines.
  void ingestChanged(const QList<CaptionLine>& lines, const QList<qsizetype>& changed,
                     bool isRunning);
  void endCapture();
  // Stores the capture's segment as it stands now; the timer runs it every kCheckpointInterval.
  void saveCheckpoint();

  QList<QuestionStatus> questionStatuses() const;
  QList<QuestionStatus> unansweredQuestions() const;
  QList<QuestionStatus> answeredQuestions() const;
  int notedPointsCount() const;
  // All lines labelled, joined with one line feed.
  QString currentTranscript() const;
  // What covered questions are searched in: the continued record's other-party lines and the
  // current capture's.
  QString answerMatchingText() const;
  // How often the intake has read a line's text since construction.
  qint64 linesRead() const { return linesRead_; }
  // The manual refresh: no company or time check.
  void refreshLiveHints();

 signals:
  void isEnabledChanged();
  void companyChanged();
  void positionChanged();
  void companyUrlChanged();
  void questionsChanged();
  void isCapturingChanged();
  void liveStateChanged();
  void isQATimeChanged();
  void liveErrorChanged();
  void liveUpdatingChanged();
  void lastRecordIdChanged();
  void localAnsweredChanged();
  void localAskedChanged();

 private:
  void loadForm();
  void saveForm();
  void setCapturing(bool value);
  void setLiveState(const BriefingLiveState& state);
  void setQATime(bool value);
  void setLiveError(const std::optional<QString>& error);
  void setLiveUpdating(bool value);
  void setLastRecordId(const std::optional<QUuid>& id);
  void clearLines();
  void takeLine(const CaptionLine& line, QList<QUuid>& changedIds);
  void runHintSteps(const QList<QUuid>& changedIds);
  int finalCharacterCount() const;
  QString segmentText() const;
  // Writes the capture's segment: into the record that holds it already, else as a new segment.
  void storeSegment(const QDateTime& endedAt);
  void scheduleCheckpoint();

  // The continued record's transcript without the user's own lines; read once until it changes.
  const QString& storedMatchingText() const;
  QString otherPartyText() const;
  QString ownText() const;
  QString finalText() const;

  void detectQATime();
  void matchPreparedQuestionsLocally(const QList<QUuid>& changedIds);
  void maybeRequestLiveUpdate();
  void startLiveUpdate(const QString& newText, int upTo);
  QCoro::Task<> runLiveUpdate(BriefingRecord record, BriefingLiveState previous, QString newText,
                              BriefingPersona persona, int upTo, CancellationToken token);

  BriefingStore& store_;
  BriefingService service_;
  UserDefaults& defaults_;
  Scheduler& scheduler_;
  PersonaProvider persona_;

  bool isEnabled_ = false;
  QString company_;
  QString position_;
  QString companyUrl_;
  QList<PreparedQuestion> questions_;
  bool isCapturing_ = false;
  BriefingLiveState liveState_;
  bool isQATime_ = false;
  std::optional<QString> liveError_;
  bool liveUpdating_ = false;
  std::optional<QUuid> lastRecordId_;
  QMap<int, QString> localAnswered_;
  QMap<int, QString> localAsked_;

  QList<QUuid> lineOrder_;
  QHash<QUuid, QString> lineText_;
  QHash<QUuid, Speaker> lineSpeaker_;
  QSet<QUuid> finalIds_;
  // Kept up to date line by line; a line feed ends a sentence, so the sums equal the counts of
  // the joined texts.
  QHash<QUuid, int> linePosition_;
  QHash<QUuid, int> lineCharacters_;  // of the labelled text
  QHash<QUuid, int> lineSentences_;
  int finalCharacters_ = 0;
  int sentenceCount_ = 0;
  // Set when every line must be matched again: the questions or the stored records changed.
  bool matchAll_ = true;
  mutable std::optional<QString> storedMatchingText_;
  std::optional<QDateTime> segmentStart_;
  // The capture's segment once a checkpoint stored it, and the record it went into.
  QUuid segmentId_;
  std::optional<QUuid> segmentRecordId_;
  TimerHandle checkpointTimer_;
  int sentToLive_ = 0;
  std::optional<TimePoint> lastLiveAt_;  // none: the distant past
  std::optional<CancellationToken> liveToken_;
  qint64 linesRead_ = 0;
};

}  // namespace orvane
