#pragma once

// Texts of the settings window, the simple settings pages, the display settings, onboarding and
// the résumé import.

#include <QString>

#include "model/workbench_navigation.h"

namespace orvane::UIText {

// "Orvane 设置" in every language (Traditional characters for a Traditional interface); it
// only names the window in window lists.
QString settingsWindowTitle();

QString settingsSectionTitle(SettingsSection section);
QString settingsSectionSubtitle(SettingsSection section);

// "Résumé added (856 characters). Answers will use it."
QString resumeAddedText(qint64 count);
// "Read “cv.pdf” (856 characters)."
QString resumeFileReadText(const QString& fileName, qint64 count);
// "Read “cv.pdf”, 856 characters"
QString resumeFileReadShortText(const QString& fileName, qint64 count);
// "Step 2 of 3"; Japanese and Korean name the total first.
QString onboardingStepText(qint64 step, qint64 total);

QString resumeUnsupportedFileText();
QString resumeNoTextFoundText();
QString resumeCannotOpenFileText();
QString resumeReadFailedText();
QString languagesLockedWhileListeningText();
QString sourceLanguageHintText();
QString targetLanguageHintText();
QString captionPreviewTitleText();
QString captionPreviewHintText();
QString noResumeYetText();
QString profileIdentityHintText();
QString profileIdentityPlaceholderText();
QString resumeImportHintText();
QString newProfileHintText();
QString detailedProfileEditingLinkText();
QString japaneseLevelHintText();
QString japaneseLevelUnsureText();
QString captureHiddenNoteText();
QString keepWindowOnTopText();
QString keepWindowOnTopHintText();
QString positionAndSizeText();
QString positionAndSizeHintText();
QString resetPositionAndSizeText();
QString textSizeHintText();
QString lineCountHintText();
QString screenChoiceHintText();
QString layoutEditorHintText();
QString backgroundTransparencyText();
QString backgroundTransparencyHintText();
QString sampleStrengthText();
QString skipForNowText();
QString onboardingLanguagesIntroText();
QString otherSideLabelText();
QString targetLanguageDefaultText();
QString practiceUseNoteText();
QString profilePrivacyNoteText();
QString resumePasteHintText();
QString backgroundPlaceholderText();
QString strengthsPlaceholderText();
QString weaknessesPlaceholderText();
QString interestsTitleText();
QString interestsPlaceholderText();
QString selfIntroductionPlaceholderText();
QString allOptionalNoteText();
QString permissionsTitleText();
QString permissionsIntroText();
QString systemAudioPermissionText();
QString microphonePermissionText();
QString speechRecognitionPermissionText();
QString permissionsSkipNoteText();
QString screenRecordingPermissionHintText();
QString systemAudioAllowedText();
QString listenSourceTitleText();
QString mishearingFixTitleText();
QString ownVoiceOptionsNoteText();
QString onlineCorrectionTitleText();
QString onlineCorrectionHintText();
QString answerTimingTitleText();
QString answerTimingHintText();
QString troubleshootingNoteText();
QString privacyNoteText();
QString aiAnswersNoteText();
QString legalLinksText();
QString dataLocationTitleText();
QString replayGuideText();
QString replayGuideHintText();

}  // namespace orvane::UIText
