/*
 * Maps each CaptureError to a text for the user and to a recovery offer. Two microphone texts are
 * worded here in four languages through pick; the others come from the shared UIText. Both
 * mappings are plain switches over the error and keep no state.
 */
#include "capture/capture_error.h"

#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_support.h"

namespace orvane {

namespace {

using ui_text::pick;

QString microphoneInterruptedText() {
  return pick({.en = "Microphone capture was interrupted.",
               .ko = "마이크 캡처가 중단되었습니다.",
               .ja = "マイクのキャプチャが中断されました。",
               .zh = "麦克风捕获已中断。"});
}

QString microphoneRuntimeFailureText() {
  return pick({.en = "Microphone capture stopped unexpectedly.",
               .ko = "마이크 캡처가 예기치 않게 중지되었습니다.",
               .ja = "マイクのキャプチャが予期せず停止しました。",
               .zh = "麦克风捕获意外停止。"});
}

}  // namespace

QString localizedDescription(CaptureError error) {
  // No default label, so a compiler that checks enum switches can point out a new error left
  // without a text.
  switch (error) {
    case CaptureError::captureAccessNotGranted:
      return UIText::captureAccessNotRecognized();
    case CaptureError::microphoneNotGranted:
      return UIText::microphoneNotRecognized();
    case CaptureError::microphoneUnavailable:
      return UIText::microphoneInputFailed();
    case CaptureError::microphoneInterrupted:
      return microphoneInterruptedText();
    case CaptureError::microphoneRuntimeFailure:
      return microphoneRuntimeFailureText();
    case CaptureError::noDisplay:
      return UIText::noActiveDisplayForSystemAudio();
  }
  // Reached only by a value outside the enumerators, such as a cast integer; without a return here
  // the function would run off its end, which is undefined behaviour.
  return microphoneRuntimeFailureText();
}

StartFailureRecovery recoveryOffer(CaptureError error) {
  switch (error) {
    case CaptureError::captureAccessNotGranted:
      return StartFailureRecovery::openCaptureSettings;
    case CaptureError::microphoneNotGranted:
      return StartFailureRecovery::openMicrophoneSettings;
    case CaptureError::microphoneUnavailable:
    case CaptureError::microphoneInterrupted:
    case CaptureError::microphoneRuntimeFailure:
    case CaptureError::noDisplay:
      return StartFailureRecovery::retry;
  }
  return StartFailureRecovery::retry;
}

}  // namespace orvane
