#pragma once

// Texts of the three-page onboarding guide that the settings texts do not already hold: its
// buttons, links, page titles, card titles and field labels.

#include <QString>

namespace orvane::UIText {

QString onboardingNextText();
QString onboardingGetStartedText();
QString onboardingSkipStepText();
QString onboardingBackText();
QString onboardingLanguagesTitleText();
QString onboardingTheirLanguageText();
QString onboardingYourLanguageText();
QString onboardingProfileTitleText();
QString onboardingJapaneseLevelText();
QString onboardingResumeText();
QString onboardingImportFileText();
QString onboardingBasicsText();
QString onboardingStrengthsText();
QString onboardingWeaknessesText();
QString onboardingIntroText();
QString onboardingComputerAudioText();
QString onboardingMicrophoneText();
QString onboardingSpeechText();
QString onboardingAllowAccessText();
QString onboardingAllowedText();

}  // namespace orvane::UIText
