#pragma once

// Texts of the settings view: the sound section, the more section, the permission rows, the
// language-pack row and the shortcut list.

#include <QString>

namespace orvane::SettingsText {

// Japanese reads the English sentence.
QString stopCaptureFirst();
QString audioInputHelp();
QString microphoneOnlyNote();
QString microphoneDeviceUnusedNote();
QString recordMyVoiceInBriefings();
QString recordMyVoiceInBriefingsHelp();
QString recordMyVoiceInInterviews();
QString recordMyVoiceInInterviewsHelp();
QString removeMicrophoneEcho();
QString removeMicrophoneEchoHelp();
QString transcribeOnlyNote();
QString outputModeHelp();
QString checkInSettings();

// Sound section.
QString myOwnVoiceTitle();
QString audioInputTitle();
QString inputDeviceTitle();
QString computerAudioOption();
QString microphoneOption();

// More section.
QString transcriptGroupTitle();
QString aboutGroupTitle();
QString shortcutsLabel();
QString troubleshootingLabel();
QString outputModeTitle();
QString originalOnlyValue();
QString translateOption();
QString transcribeOption();
QString permissionsGroupTitle();
QString requiredAssetsGroupTitle();
QString versionTitle();
QString languagePackFootnote();

// Permission states and rows.
QString allowedState();
QString notAllowedState();
QString restrictedState();
// The sound server answers but lists no microphone.
QString noMicrophoneState();
QString notRequestedState();
QString soundServerTitle();
QString soundServerDetail();
QString systemAudioRecordingTitle();
QString systemAudioRecordingDetail();
QString microphoneTitle();
QString microphoneDetail();
QString speechRecognitionTitle();
QString speechRecognitionDetail();
QString permissionStatusFootnote();
QString refreshStatus();

// Asset row.
QString checkingState();
QString installedState();
QString downloadNeededState();
QString downloadingState();
QString unsupportedState();
QString unavailableState();
QString checkFailedState();
QString reopenButton();
QString downloadButton();
QString retryButton();

// Shortcut list: the group titles and the titles of the menu's keys.
QString menuShortcutsGroupTitle();
QString notchAnswerShortcutsGroupTitle();
QString startStopShortcutTitle();
QString pauseResumeShortcutTitle();
QString toggleAnswersShortcutTitle();
QString openSettingsShortcutTitle();
// The titles of the ten answer-panel keys, in the hot keys' declaration order (id 1 to 10).
QString notchAnswerShortcutTitle(int actionId);

}  // namespace orvane::SettingsText
