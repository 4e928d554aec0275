#pragma once

namespace orvane {

// What the start-failure message offers next to the error: open the settings page that grants
// the missing permission, the general settings, or simply try again.
enum class StartFailureRecovery {
  openCaptureSettings,
  openMicrophoneSettings,
  openSpeechRecognitionSettings,
  retry,
  openGeneralSettings,
};

// The permission pages the views and the start-failure recovery can open.
enum class PrivacySettingsPane {
  screenRecording,
  systemAudioRecording,
  microphone,
  speechRecognition,
};

}  // namespace orvane
