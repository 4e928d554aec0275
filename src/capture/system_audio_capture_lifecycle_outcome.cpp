/*
 * Every value gets the same text, since userStopped is the enum's one value.
 */
#include "capture/system_audio_capture_lifecycle_outcome.h"

#include "capture/audio_capture_texts.h"

namespace orvane {

QString localizedDescription(SystemAudioCaptureLifecycleOutcome) {
  return UIText::audioCaptureStoppedByUser();
}

}  // namespace orvane
