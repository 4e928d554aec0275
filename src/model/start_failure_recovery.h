#pragma once

namespace orvane {

// What the start-failure message offers next to the error: open the settings page that grants
// the missing permission, or simply try again.
enum class StartFailureRecovery {
  openCaptureSettings,
  openMicrophoneSettings,
  openSpeechRecognitionSettings,
  retry,
};

}  // namespace orvane
