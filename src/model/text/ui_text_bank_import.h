#pragma once

// Texts of checking, saving and merging a company bank written by the user's own AI, and of
// merging briefing facts into a company card: findings, their section labels and failures.

#include <QString>

namespace orvane::UIText {

// Section labels of the findings ("Q" + n needs no text).
QString bankSectionWhole();
QString bankSectionQuestions();
QString bankSectionQuickCard();
QString bankSectionReverse();

// Repairs the check made.
QString bankFixUnwrappedCodeFence();
QString bankFixFullWidthHeadingMark();
QString bankFixTakenAsQuickCard(const QString& title);
QString bankFixTakenAsReverse(const QString& title);
QString bankFixMergedIntoQuickCard(const QString& title);
QString bankFixQuestionLines();
QString bankFixPointsLabel();
QString bankFixInlineAnswers();
QString bankFixAnswerQuote();
QString bankFixConfirmationMarkers();

// Errors and warnings of the check. `excerpt` is the question, cut short.
QString bankCompanyHasSlashOrColon(const QString& company);
QString bankCompanyNotAFileName(const QString& company);
QString bankNoCompanyName();
QString bankNoQuestionsAIStillAsking();
QString bankNoQuestionsFormat();
QString bankNoQuickCard();
// Keeps its Japanese terms and is never converted to Traditional Chinese.
QString bankNoReverseQuestions();
QString bankNoAnswer(const QString& excerpt);
// Keeps its Japanese terms and is never converted to Traditional Chinese.
QString bankPlainFormAnswer(const QString& excerpt);
QString bankNoPoints(const QString& excerpt);
QString bankDuplicateQuestion(const QString& excerpt);

// Failures of saving and of the company-card merge.
QString bankMergeWouldDropContent(qint64 kept, qint64 original);
QString bankInvalidCompanyName();
QString bankSavedFileUnreadable();
QString bankExistingFileUnreadableNoMerge();
QString bankCardMergeWouldDropContent(qint64 kept, qint64 original);
QString bankCardExistingFileUnreadable();

}  // namespace orvane::UIText
