#pragma once

// Texts of live capture and transcription: session status and start failures, the caption board,
// console and menu titles, transcript settings and library, typo fixing, speech assets and the
// capture and recogniser errors.

#include <QString>

#include "model/audio_input_source.h"

namespace orvane::UIText {

// Live session status, start and typo fixing.
QString chooseDifferentLanguages();
QString translationOffInTranscribeOnly();
QString couldNotSaveTranscriptLibrary(const QString& detail);
QString translationCancelled();
// What a caption line shows while its translation is awaited.
QString translatingPlaceholder();
QString checkingMicrophonePermission();
QString checkingCaptureAccess();
QString checkingSpeechPermission();
QString stillCheckingLanguageAssets();
QString downloadRequiredAssetsFirst();
// While the language packages of the model named `title` are installed before a start.
QString installingModelAssets(const QString& title);
QString requiredAssetsUnavailable(const QString& detail);
QString listeningWaitingForSpeech(AudioInputSource source);
QString startingCapture(AudioInputSource source);
QString startFailed(const QString& detail);
// Why a start gave up: its settings changed underneath it, or it was cancelled while it still
// owned the pipeline.
QString captureSettingsChangedWhileStarting();
QString startCancelled();
QString speechServiceDisconnected();
QString onDeviceMode();
QString languagePair(const QString& first, const QString& second);
QString transcribeLanguage(const QString& language);
// While no caption has come: audio arrives with no level yet, too quiet to hold speech (with what
// to check), or loud enough to caption.
QString receivingAudioWaiting(AudioInputSource source);
QString receivingQuietAudio(AudioInputSource source);
QString receivingAudioTranscribing(AudioInputSource source);
QString translationSkippedTooSlow();
// Told once when the cloud fails for good and the device translates instead; `reason` is the
// cloud failure's own description.
QString cloudTranslationSetAside(const QString& reason);
QString fixingTypos();
QString typosFixed();
QString couldNotFixTypos(const QString& detail);

// Caption board and main panel.
QString readyToListen();
QString preparingToListen();
QString jumpToLatestCaptions();
QString jumpToLatestCaptionsHelp();
QString permissionRequired();
QString captionsWillAppearHere();
QString captionsEmptyHint();
QString speakerLabel(const QString& name);
QString copyItem(const QString& name);
QString newInputLanguageDetected();
QString startNewSession();
QString keepCurrentSession();
QString languageChangeDetected(const QString& current, const QString& target,
                               const QString& detected);
QString configureTranslationSettings();
QString openPrivacySettings();
QString dismissStartFailure();

// Console, menus and windows.
QString lockedDuringSession();
QString turnVoiceOutputOn();
QString turnVoiceOutputOff();
QString autoDetectInput();
QString openMainWindow();
QString floatingCaptionResizeHandle();
QString manageSavedTranscripts();

// Transcript settings and library.
QString speechRecognitionPack();
QString transcriptWordLint();
QString transcriptWordLintHelp();
QString savedTranscripts();
QString saveTranscriptFiles();
QString saveTranscriptFilesHelp();
QString openSaveFolder();
QString savedTranscriptsEmpty();
QString selectSavedTranscript();
QString deleteAllTranscriptsConfirm();
QString deleteAllTranscriptsHelp();
QString deleteTranscriptConfirm();
// Worded once, at the first call, in the language of that moment; later calls return the same
// text even after the interface language changed.
QString fixTyposButtonTitle();
QString fixTyposHelp();

// On-device transcript cleanup availability.
QString fixTyposUnavailableInVersion();
QString fixTyposUnavailable(const QString& detail);
// Why the typo fix cannot run on this system.
QString noOnDeviceLanguageModel();

// Saved transcripts and the own-voice channel.
// The title of a transcript whose first line has no letters or digits.
QString untitledTranscriptSlug();
QString ownVoiceStartFailed(const QString& detail);
QString ownVoiceFailed(const QString& detail);

// Speech assets and models.
QString sourceAssetStatus(const QString& language, const QString& status);
QString pairAssetStatus(const QString& source, const QString& target, const QString& status);
QString speechAndTranslationModels(const QString& speech, const QString& translation);
// A language's speech model comes with a system package that is not installed.
QString speechModelPackageRequired(const QString& package);
QString speechModelInstallFailed(const QString& detail);

// Translation.
QString ultraUnsupportedPair(const QString& source, const QString& target);

// Capture and speech recognition errors.
QString speechPermissionNotGranted();
QString speechRecognizerUnavailable();
QString captureAccessNotRecognized();
QString microphoneNotRecognized();
QString microphoneInputFailed();
QString noActiveDisplayForSystemAudio();

// Why the on-device language model cannot be used where the system ships none (the detail of
// fixTyposUnavailable).
QString systemHasNoOnDeviceLanguageModel();

}  // namespace orvane::UIText
