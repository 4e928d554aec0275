#pragma once

// Texts of the interview bank work: drafts and notes for questions the bank did not cover, the
// missed-questions panel, saving into a company's bank file, merging minutes into a company card,
// the delete-company page and a few notices.

#include <QString>

namespace orvane::UIText {

// Missed-question drafts and notes.
QString companyBankName(const QString& company);
QString followUpContinues(const QString& question);
QString fromLabel(const QString& value);
QString twoPartQuestion(const QString& first, const QString& second);
// `level` is a match confidence: 0 low, 1 medium, 2 high (values outside are clamped).
QString confidenceLevelName(int level);
QString confidenceLabel(int level);
QString mayNotBeSameQuestion();

// Missed-questions panel.
QString questionsNotReadyFor();
QString unpreparedQuestions();
QString questionCount(qint64 count);
QString missedQuestionsExplanation();
QString allQuestionsInBank();
QString draftAnswers();
QString drafting();
QString draftAnswersNote();
QString earlierInterviewDraftsNote();
QString copyPromptForYourAI();
QString promptCopiedMergeWithImport();
QString chooseCompanyFirstForDrafts();
QString previewAndAdd();
QString previewBeforeSaving();

// Saving into a company's bank file.
QString targetFile(const QString& name);
QString bankBackupNote();
QString noCompanyBankFileYet();
QString savedTo(const QString& path);
QString notSaved(const QString& detail);
QString questionsAddedOrUpdated(qint64 count);

// Merging minutes into a company card.
QString mergeIntoCompanyCard();
QString mergeMinutesInto(const QString& company);
QString mergeIntoCardExplanation();
QString cardAlreadyHasEverything();
QString differsFromCardBothKept();
QString cardLabel(const QString& value);
QString businessSection();

// Delete-company page and companies list.
QString deleteCompanyEllipsis();
QString deleteCompanyQuestion(const QString& company);
QString movedToTrashList();
QString bankFileSummary(qint64 questionCount);
QString briefingRecordsSummary(qint64 count);
QString tailoredDraftSummary();
QString unpreparedQuestionsSummary(qint64 count);
QString debriefReportsSummary(qint64 count);
QString prepareSelectionResets();
QString companyOnlyInGeneralBank();
QString movedToTrash(const QString& company);

// Other notices.
QString rewriteEffortHelp();
QString protectedTermKeptOriginal();
QString cloudSessionExpiredRestarted();

// AI replies.
// An AI reply that could not be read, followed by its first characters.
QString unreadableModelReply(const QString& replyStart);

// Bank hit labels: words of the source and short labels of a bank answer.
QString generalBankName();
QString generalBankShortName();
QString reverseQuestionsName();
QString followUpName();
QString twoPartName();

}  // namespace orvane::UIText
