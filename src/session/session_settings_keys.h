/*
 * Holds the names under which session settings are stored, gathered in one place so that code
 * reading, writing and removing them agrees on the spelling. Single constants serve access to one
 * setting, and the two arrays serve loops over a whole group. The persisted and retired lists
 * share no name and must stay that way, since a name in both would lose its stored value at the
 * next launch.
 */
#pragma once

#include <array>

namespace orvane::session_keys {

// The settings domain, in the order every persist writes them.
inline constexpr const char* kSourceLanguage = "sourceLanguageID";
inline constexpr const char* kTargetLanguage = "targetLanguageID";
inline constexpr const char* kSelectedModel = "selectedModelID";
inline constexpr const char* kDubbingEnabled = "isDubbingEnabled";
// The stored string is not always the constant's name without the k: here it begins with "apple".
// Values already saved are found by the string, so the constant can be renamed freely, but a
// changed string leaves the old value behind unread.
inline constexpr const char* kVoiceOutputEnabled = "appleVoiceOutputEnabled";
inline constexpr const char* kTranslatedVoiceVolume = "translatedVoiceVolume";
inline constexpr const char* kTranslationTier = "translationTier";
inline constexpr const char* kProtectedTermsText = "appleProtectedTermsText";
inline constexpr const char* kTranscriptLintEnabled = "isTranscriptLintEnabled";
inline constexpr const char* kTranscriptPersistenceEnabled = "isTranscriptPersistenceEnabled";
inline constexpr const char* kParagraphBreakSilenceInterval = "paragraphBreakSilenceInterval";
inline constexpr const char* kSavedTranscriptContentMode = "savedTranscriptContentMode";
inline constexpr const char* kSessionDurationMode = "sessionDurationMode";
inline constexpr const char* kAudioInputSource = "audioInputSource";
inline constexpr const char* kBriefingRecordsOwnVoice = "briefingRecordsOwnVoice";
inline constexpr const char* kInterviewRecordsOwnVoice = "interviewRecordsOwnVoice";
inline constexpr const char* kDropsEchoFromOwnVoice = "dropsEchoFromOwnVoice";
inline constexpr const char* kSelectedMicrophoneInputDevice = "selectedMicrophoneInputDeviceID";
inline constexpr const char* kSourceAutoDetectionEnabled = "isAppleSourceAutoDetectionEnabled";

// Repeats the constants above in the same order; a new setting has to be added in both places to
// be part of the loop. The size is deduced from the list. The elements are plain C string
// pointers, so compare their contents, not the pointers.
inline constexpr std::array kPersistedKeys{
    kSourceLanguage,
    kTargetLanguage,
    kSelectedModel,
    kDubbingEnabled,
    kVoiceOutputEnabled,
    kTranslatedVoiceVolume,
    kTranslationTier,
    kProtectedTermsText,
    kTranscriptLintEnabled,
    kTranscriptPersistenceEnabled,
    kParagraphBreakSilenceInterval,
    kSavedTranscriptContentMode,
    kSessionDurationMode,
    kAudioInputSource,
    kBriefingRecordsOwnVoice,
    kInterviewRecordsOwnVoice,
    kDropsEchoFromOwnVoice,
    kSelectedMicrophoneInputDevice,
    kSourceAutoDetectionEnabled,
};

// Settings of engines that are gone; removed from the settings domain at every launch.
inline constexpr std::array kRetiredKeys{
    "openAITranscriptionModelID",
    "openAITranslationModelID",
    "geminiTranslationModelID",
    "preferredOpenAIOutputMode",
    "preferredGeminiModelID",
    "metaTranscriptionModelID",
    "nariTranscriptionModelID",
    "grokTranscriptionModelID",
    "nariSourceAutoDetectionEnabled",
    "grokSourceAutoDetectionEnabled",
    "metaSpeakerLabelsEnabled",
    "isJevSelectionEnabled",
    "speechSynthesisModelID",
    "providerVoiceOutputEnabled",
    "azureMAIEnabled",
    "azureSpeechEndpoint",
    "azureTranscriptionModel",
    "maiStreamingEndpoint",
    "maiStreamingDeployment",
    "maiVoiceName",
    "qwenTranslationModelID",
    "preferredQwenTranslationModelID",
    "qwenWorkspaceID",
    "qwenVoiceOutputEnabled",
};

// The standard domain.
inline constexpr const char* kGistLanguage = "orvane.gistLanguage";
// Like kGistLanguage, this key is in neither array, so loops over them pass it by.
inline constexpr const char* kEarlyCloudTranslation = "orvane.earlyCloudTranslation";

}  // namespace orvane::session_keys
