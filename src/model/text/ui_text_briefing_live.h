#pragma once

// Texts of the live briefing summary, the briefing review, the record card and the minutes view.
// The minutes' own content and the three Japanese section titles are shown as stored.

#include <QString>
#include <optional>

namespace orvane::UIText {

// Live summary and panel.
QString liveBriefingExplanation();
QString liveNotedPointsLabel();
QString liveCoveredQuestionsLabel();
QString liveQABadge();
QString refreshLiveHints();
QString liveCloudUnavailable(const QString& error);
QString liveQuestionsToAskNow();
QString liveQuestionsToAsk();
QString liveAllQuestionsCovered();
QString liveNewReverseQuestions();
QString liveCoveredQuestions();
QString liveAskedQuestion(const QString& question);

// Briefing review.
QString briefingSavedByCompany();
QString briefingSeeAllCompanies();
QString briefingReviewEmptyTitle();
QString briefingReviewEmptyExplanation();
QString briefingOpenCompanies();

// Record card.
// Without `characters` the count is left out (it is still being taken).
QString recordSummaryLine(const QString& position, qint64 segments,
                          std::optional<qint64> characters);
QString recordMoreActions();
QString recordRenameMenuItem();
QString recordDeleteMenuItem();
QString recordViewTranscript();
QString recordRegenerateMinutes();
QString recordExportPdf();
QString recordExportMarkdown();
QString recordMinutesWorking();
QString recordMinutesStale();
QString recordExported(const QString& fileName);
QString recordExportFailed(const QString& detail);
// The record has no minutes yet, so there is nothing to export.
QString recordExportNoMinutes();
QString recordGeneratedAt(const QString& date);

// Minutes view.
QString minutesNameCheckTitle();
QString minutesFitTitle();
QString minutesCardsTitle();
QString minutesPositionFocusTitle();
QString minutesBusinessTitle();
QString minutesCultureTitle();
QString minutesSelectionTitle();
QString minutesPreparedTitle();
QString minutesQuotableTitle();
QString minutesReverseTitle();
QString minutesResearchTitle();
QString minutesNameCheckLine(const QString& heard, const QString& likely, const QString& reason);
QString minutesFitAccessible(qint64 score);
QString minutesSuitsTitle();
QString minutesNotSuitsTitle();
QString minutesNotMentioned();
QString minutesSuitsLine(const QString& item);
QString minutesNotSuitsLine(const QString& item);
QString minutesStatusAnswered();
QString minutesStatusPartial();
QString minutesStatusNotCovered();
QString minutesNoResearch();
QString minutesFetchedOn(const QString& fetched);
QString minutesNotFound(const QString& topic);

}  // namespace orvane::UIText
