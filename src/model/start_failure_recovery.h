#pragma once

namespace orvane {

// What the start-failure message offers next to the error: open the settings page that grants
// the missing permission, the general settings, the language settings when this computer cannot
// recognise or translate the chosen languages at all, or simply try again.
enum class StartFailureRecovery {
  openCaptureSettings,
  openMicrophoneSettings,
  openSpeechRecognitionSettings,
  retry,
  openGeneralSettings,
  chooseLanguages,
};

// The permission pages the views and the start-failure recovery can open.
enum class PrivacySettingsPane {
  screenRecording,
  systemAudioRecording,
  microphone,
  speechRecognition,
};

}  // namespace orvane
