#pragma once

// The debrief of a finished interview: the questions the interviewer asked with their bank
// status, drafts for the questions the bank lacked, follow-ups, and its Markdown report. Plain
// values; any thread.

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <expected>
#include <optional>

#include "cloud/assist_model_router.h"
#include "foundation/files.h"
#include "interview/persona/assist_profile.h"

namespace orvane {

enum class InterviewQuestionStatus { matched, missing };

QString toRaw(InterviewQuestionStatus status);  // "matched", "missing"

// One question the interviewer asked.
struct DebriefAskedQuestion {
  QUuid id;
  QString heard;
  std::optional<QString> matchedBankQuestion;
  InterviewQuestionStatus status = InterviewQuestionStatus::missing;
  QString feedback;

  bool operator==(const DebriefAskedQuestion&) const = default;

  // Lenient: odd members fall back (placeholder titles such as "无" read as none, status words
  // in several languages); only a value that is not an object fails. A fresh id each read.
  static std::optional<DebriefAskedQuestion> fromJson(const QJsonValue& value);
  QJsonObject toJson() const;
};

// An answer draft for a question the bank did not have.
struct MissingBankDraft {
  QUuid id;
  QString title;
  QStringList points;
  QString sampleAnswerJA;
  std::optional<QString> sampleAnswerZH;
  QStringList cautions;
  bool isSelected = true;

  bool operator==(const MissingBankDraft&) const = default;

  // Lenient, with the models' other key spellings ("question", "keyPoints", "ja", "notes", …);
  // only a value that is not an object fails. A fresh id each read; selected.
  static std::optional<MissingBankDraft> fromJson(const QJsonValue& value);
  QJsonObject toJson() const;

  // Something in it still has to be checked by the user.
  bool needsConfirmation() const;

  // The draft as a question of the bank Markdown.
  QString markdownBlock() const;
};

// What a debrief is made from.
struct InterviewDebriefInput {
  QString transcript;
  QStringList matchedBankQuestions;
  std::optional<QString> company;
  QString context;
  QString companyNotes;
  QStringList bankQuestionTitles;
  QString interviewMemory;
  std::optional<AssistProfile> profile;

  bool operator==(const InterviewDebriefInput&) const = default;
};

// The Markdown of a reply cut into its summary and the rest.
struct MarkdownSummarySplit {
  QString summary;
  QString body;
  bool hasSections = false;

  bool operator==(const MarkdownSummarySplit&) const = default;
};

// The title of a Markdown heading line ("## 总结" -> "总结"); none for any other line.
std::optional<QString> markdownHeadingTitle(const QString& line);

struct InterviewDebrief {
  static constexpr const char* kUnsortedFolderName = "未分类";

  std::optional<QString> company;
  QDateTime generatedAt;
  QString summary;
  QList<DebriefAskedQuestion> askedQuestions;
  QList<MissingBankDraft> missingDrafts;
  QStringList followUpActions;
  // The whole reply, when it held no readable result; the three lists are then empty.
  std::optional<QString> fallbackMarkdown;
  std::optional<AssistProvider> provider;

  bool operator==(const InterviewDebrief&) const = default;

  qsizetype matchedCount() const;
  qsizetype missingCount() const;
  QList<MissingBankDraft> selectedDrafts() const;

  // The summary section of a Markdown text (titled 总结, summary, … or else the preamble) and
  // every other section as the body.
  static MarkdownSummarySplit splitMarkdownSummary(const QString& markdown);

  // The report; ends with one line feed.
  QString reportMarkdown() const;
  // The drafts' bank Markdown, blank lines between them; only the selected ones when asked.
  QString draftsMarkdown(bool selectedOnly) const;

  // The report's folder: the company with "/", ":" and "\" in full width, or "未分类".
  static QString companyFolderName(const std::optional<QString>& company);
  // Local time, fixed POSIX rules: "yyyy-MM-dd HH:mm" and "yyyy-MM-dd HH-mm".
  static QString reportDateText(const QDateTime& date);
  static QString reportFileStamp(const QDateTime& date);

  // Writes the report as "<base>/<company folder>/<stamp> 面试复盘.md", replacing a report of
  // the same minute; gives the file's path.
  std::expected<QString, files::FileError> saveReport(const QString& baseFolder) const;
};

}  // namespace orvane
