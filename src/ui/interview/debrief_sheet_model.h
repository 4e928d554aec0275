#pragma once

// What the interview debrief sheet decides, without a window: the header, the notice under it,
// the content for the store's debrief phase, the report's pieces, the three pages, and the
// sheet's own state with every action of its buttons (copies, the saved report, the append of
// drafts to a company bank with its preview). Main thread.

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

#include "interview/records/interview_bank_sync.h"
#include "interview/records/interview_debrief.h"
#include "model/workbench_navigation.h"

namespace orvane {

class Clipboard;
class MissedQuestionStore;
class ReplyAssistStore;
namespace platform {
class Workspace;
}

enum class DebriefQuestionFilter { all, matched, missing };

// In segment order.
QList<DebriefQuestionFilter> allDebriefQuestionFilters();
QString debriefQuestionFilterTitle(DebriefQuestionFilter filter);
// The questions the filter keeps, in debrief order.
QList<DebriefAskedQuestion> filteredDebriefQuestions(const InterviewDebrief& debrief,
                                                     DebriefQuestionFilter filter);
// One "- [ ] " line per action, no line break after the last.
QString followUpChecklist(const QStringList& actions);

class DebriefSheetModel : public QObject {
  Q_OBJECT

 public:
  struct Services {
    ReplyAssistStore& assist;
    Clipboard& clipboard;
    // Opens and reveals the saved report and the bank file; none: those buttons do nothing.
    platform::Workspace* workspace = nullptr;
    // The folder the store saves reports under, read at each generation.
    std::function<QString()> meetingsFolder;
    // The question bank folder, read at each preview.
    std::function<QString()> bankFolder;
    // Stamps the backup of a bank file.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    // This session's open missed questions come from here; none: there are none.
    MissedQuestionStore* missedQuestions = nullptr;
  };

  enum class Content { idle, thinking, failed, noData, report };
  enum class Body { questions, followUps, missingDrafts, fallback, fallbackElsewhere };

  struct CountChips {
    qsizetype matched = 0;
    qsizetype missing = 0;
    bool operator==(const CountChips&) const = default;
  };
  struct SavedNotice {
    QString title;  // "复盘报告已自动保存：<file name>"
    QString path;
    bool canCopy = false;
  };
  struct Notice {
    std::optional<SavedNotice> saved = std::nullopt;
    std::optional<QString> warning = std::nullopt;
  };
  // A file or folder the desktop did not open or show: said with its path, offered for copying.
  struct Unopened {
    QString text;
    QString path;
    bool copied = false;
    bool operator==(const Unopened&) const = default;
  };
  struct DraftToolbar {
    bool selectAllEnabled = false;
    QString selectAllTitle;
    QString copyTitle;
    bool copyEnabled = false;
    bool previewEnabled = false;
    QString previewToolTip;
  };

  explicit DebriefSheetModel(Services services, QObject* parent = nullptr);

  ReplyAssistStore& assist() const { return s_.assist; }

  // --- header and notice ---
  QString companyChipText() const;
  // Only for a structured debrief; the counts of the store's debrief in every phase.
  std::optional<CountChips> countChips() const;
  qsizetype lineCount() const;
  QString lineCountText() const;
  // The meeting record the debrief reads: this run's saved record, or after a relaunch the newest
  // one saved before it; none before anything was saved.
  std::optional<QString> sourceRecordPath() const;
  bool canGenerate() const;
  // The header's "Regenerate": only once a review exists (the idle and failed bodies carry their
  // own Generate and Retry).
  bool showsRegenerate() const;
  // A failed save of the latest run wins over a file saved by an earlier one.
  Notice notice() const;
  bool showsMissedQuestionsPanel(DebriefPage page) const;

  // --- content ---
  Content content() const;
  QString failureMessage() const;
  bool hasStructuredDebrief() const;
  bool showsSummaryCard(DebriefPage page) const;
  // "由 自备密钥 生成" for the user's own key; none otherwise.
  std::optional<QString> generatorLine() const;
  // The summary Markdown; none: "（无总结）".
  std::optional<QString> summaryMarkdown() const;
  Body body(DebriefPage page) const;
  // The fallback view: its body and whether the text has no heading at all.
  QString fallbackBody() const;
  bool showsFallbackFormatNotice() const;

  // --- questions page ---
  DebriefQuestionFilter questionFilter() const { return questionFilter_; }
  void setQuestionFilter(DebriefQuestionFilter filter);
  QList<DebriefAskedQuestion> shownQuestions() const;
  QString shownCountText() const;

  // --- missing drafts page ---
  DraftToolbar draftToolbar() const;
  void toggleAllDrafts();
  void setDraftSelected(const QUuid& id, bool selected);
  void copySelectedDrafts();
  void copyDraft(const QUuid& id);
  const std::optional<QUuid>& copiedDraftId() const { return copiedDraftId_; }

  // --- state shared by the pages ---
  const std::optional<QString>& copiedMessage() const { return copiedMessage_; }
  // What the last open or reveal could not do; it goes at the next one that works and once the
  // sheet offers its path no more (another record or report is the subject).
  const std::optional<Unopened>& unopened() const { return unopened_; }
  void copyUnopenedPath();
  const std::optional<InterviewBankSyncHelper::BankAppendPreview>& appendPreview() const {
    return appendPreview_;
  }
  const std::optional<QString>& appendError() const { return appendError_; }
  const std::optional<InterviewBankSyncHelper::BankAppendResult>& appendResult() const {
    return appendResult_;
  }

  // --- actions ---
  void generate();
  // Also forgets the last append.
  void regenerate();
  void cancel();
  void copyWholeReport();
  void openSavedReport();
  // Opens the meeting record the debrief reads, when there is one.
  void openSourceRecord();
  void revealSavedReport();
  void copyFallbackMarkdown();
  void copyFollowUps();
  void previewAppend();
  void cancelAppendPreview();
  void confirmAppend();
  void revealAppendedFile();

 signals:
  // Anything the sheet shows changed: the store's debrief state or the sheet's own.
  void changed();
  void appendPreviewChanged();

 private:
  const InterviewDebrief* debrief() const;
  void copy(const QString& text, const QString& message);
  void setAppendPreview(std::optional<InterviewBankSyncHelper::BankAppendPreview> preview);
  void storeChanged();
  void setUnopened(std::optional<Unopened> unopened);
  void openFile(const QString& path);

  Services s_;
  DebriefQuestionFilter questionFilter_ = DebriefQuestionFilter::all;
  std::optional<QString> copiedMessage_;
  std::optional<QUuid> copiedDraftId_;
  std::optional<Unopened> unopened_;
  std::optional<InterviewBankSyncHelper::BankAppendPreview> appendPreview_;
  std::optional<QString> appendError_;
  std::optional<InterviewBankSyncHelper::BankAppendResult> appendResult_;
};

}  // namespace orvane
