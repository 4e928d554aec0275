#pragma once

// Texts of the language, profile and display pages of the settings, the sections that host
// them, and the résumé button and Japanese level picker they share with the onboarding.

#include <QString>

namespace orvane::UIText {

QString theirLanguageTitleText();
QString yourLanguageTitleText();
QString profileInUseTitleText();
QString switchProfileLabelText();
QString aboutYouTitleText();
QString japaneseLevelTitleText();
QString oneLineIntroTitleText();
QString uploadResumeTitleText();
QString addProfileTitleText();
QString newProfileButtonText();
// The résumé button's label while a file is read.
QString resumeReadingText();
// The badge of the placement recommended for this computer.
QString suggestedPlacementText();
QString translationGroupTitleText();
QString interviewAnswersGroupTitleText();
QString answerTimingAutoText();
QString answerTimingTapText();
QString fullTranslationDetailText();
QString cloudAccountGroupTitleText();

}  // namespace orvane::UIText
