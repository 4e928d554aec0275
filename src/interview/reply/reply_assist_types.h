#pragma once

// The plain values of the live reply assistant: its mode, the phase of an AI job, history
// entries, the queued question, the data load and minute to-dos (recorded caption lines are the
// meeting record's).

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUuid>
#include <optional>
#include <variant>

#include "core/speaker.h"
#include "interview/bank/interview_bank.h"
#include "interview/bank/interview_match.h"
#include "interview/persona/meeting_project.h"
#include "interview/records/meeting_record.h"
#include "model/caption_line.h"

namespace orvane {

enum class AssistMode { reply, interview, meeting };

QList<AssistMode> allAssistModes();
QString toRaw(AssistMode mode);  // "reply", "interview", "meeting"
std::optional<AssistMode> assistModeFromRaw(QStringView raw);
// The same Chinese label in every interface language.
QString assistModeLabel(AssistMode mode);

// The phase of one kind of AI job.
class ReplyPhase {
 public:
  enum class Kind { idle, thinking, ready, failed };

  static ReplyPhase idle() { return ReplyPhase(Kind::idle, {}); }
  static ReplyPhase thinking() { return ReplyPhase(Kind::thinking, {}); }
  static ReplyPhase ready() { return ReplyPhase(Kind::ready, {}); }
  static ReplyPhase failed(QString message) { return ReplyPhase(Kind::failed, std::move(message)); }

  ReplyPhase() = default;
  Kind kind() const { return kind_; }
  bool isThinking() const { return kind_ == Kind::thinking; }
  const QString& message() const { return message_; }  // empty unless failed

  bool operator==(const ReplyPhase&) const = default;

 private:
  ReplyPhase(Kind kind, QString message) : kind_(kind), message_(std::move(message)) {}
  Kind kind_ = Kind::idle;
  QString message_;
};

struct AnsweredQuestion {
  QUuid id;
  QString heard;
  std::optional<QString> question;  // the bank question; none without a bank match
  QString answer;
  QString translation;

  bool operator==(const AnsweredQuestion&) const = default;
};

struct QueuedQuestion {
  QString heard;
  std::optional<InterviewMatch> match;
  QList<CaptionLine> lines;

  bool operator==(const QueuedQuestion&) const = default;
};

struct DataSnapshot {
  QList<MeetingProject> projects;
  std::optional<QString> problem;
  // False when the projects folder could not be listed: the saved project then stays as it is.
  bool projectsListed = true;
  // The newest record of an earlier run with lines, for a debrief when this run has recorded
  // nothing.
  std::optional<SavedMeetingRecord> lastRecord;
};

class DataLoadState {
 public:
  enum class Kind { loading, ready, failed };

  static DataLoadState loading() { return DataLoadState(Kind::loading, {}); }
  static DataLoadState ready() { return DataLoadState(Kind::ready, {}); }
  static DataLoadState failed(QString problem) {
    return DataLoadState(Kind::failed, std::move(problem));
  }

  DataLoadState() = default;
  Kind kind() const { return kind_; }
  const QString& problem() const { return problem_; }

  bool operator==(const DataLoadState&) const = default;

 private:
  DataLoadState(Kind kind, QString problem) : kind_(kind), problem_(std::move(problem)) {}
  Kind kind_ = Kind::loading;
  QString problem_;
};

struct MinuteTodo {
  QUuid id = QUuid::createUuid();
  QString title;
  QString owner;
  QString due;
  bool isSelected = false;

  bool operator==(const MinuteTodo&) const = default;

  // "title", "owner" and "due" are required strings; a fresh identifier, not selected.
  static std::optional<MinuteTodo> fromJson(const QJsonObject& object);
};

}  // namespace orvane
