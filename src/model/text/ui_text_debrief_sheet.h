#pragma once

// Texts of the interview debrief sheet: the header, the generation states, the report, the
// questions, follow-ups and missing-drafts pages, and the append preview.

#include <QString>

namespace orvane::UIText {

// Header and saved notice.
QString debriefGeneralBank();
QString debriefMatchedChip(qint64 count);
QString debriefMissingChip(qint64 count);
QString debriefLineCount(qint64 count);
// A debrief after a relaunch reads the newest record saved before it: its lines, its file.
QString debriefSavedRecordLineCount(qint64 count, const QString& fileName);
// Opens the meeting record the debrief reads.
QString debriefOpenRecord();
QString debriefRegenerate();
QString debriefSavedReport(const QString& fileName);
QString debriefCopyWholeReport();
QString debriefOpenReport();

// Generation states.
QString debriefNotGeneratedTitle();
QString debriefNotGeneratedBody();
QString debriefGenerateNow();
QString debriefGeneratingTitle();
QString debriefGeneratingBody();
QString debriefCancel();
QString debriefFailedTitle();
QString debriefRetry();
QString debriefNoData();

// The report.
QString debriefSummaryTitle();
QString debriefGeneratedBy(const QString& provider);
QString debriefNoSummary();
QString debriefFallbackIsOnQuestionsPage();
QString debriefFallbackNotice();
QString debriefCopyMarkdown();
QString debriefCopiedWholeReport();
QString debriefCopiedFallback();

// Questions and follow-ups pages.
QString debriefFilterAll();
QString debriefFilterMatched();
QString debriefFilterMissing();
QString debriefShownCount(qint64 kept, qint64 total);
QString debriefNoQuestionsForFilter();
QString debriefStatusMatched();
QString debriefStatusMissing();
QString debriefMatchedBankQuestion(const QString& question);
QString debriefNoFollowUps();
QString debriefCopyFollowUps();
QString debriefCopiedFollowUps();

// Missing-drafts page.
QString debriefSelectAll();
QString debriefDeselectAll();
QString debriefCopySelected(qint64 count);
QString debriefPreviewAppend();
QString debriefPreviewAppendHelp();
QString debriefChooseCompanyFirst();
QString debriefAppended(qint64 count, const QString& fileName);
QString debriefBackupAt(const QString& path);
QString debriefNoDrafts();
QString debriefNeedsConfirmation();
QString debriefCopyOne();
QString debriefCopiedOneTitle();
QString debriefChineseSample(const QString& text);
QString debriefCautionsTitle();
QString debriefShowMarkdownSource();
QString debriefCopiedSelected(qint64 count);
QString debriefCopiedOne(const QString& title);

// The append preview.
QString debriefConfirmAppendTitle();
QString debriefDraftCount(qint64 count);
QString debriefTargetFile(const QString& path);
QString debriefPolicyExistingFile();
QString debriefPolicyNewFile();
QString debriefCautionWarning();
QString debriefDiffCaption();
QString debriefConfirmAppend();

}  // namespace orvane::UIText
