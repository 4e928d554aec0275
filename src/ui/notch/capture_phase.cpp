/*
 * Reads a session's run flags into a plain struct and reduces that struct to a single phase.
 */
#include "ui/notch/capture_phase.h"

#include "session/translation_session_store.h"

namespace orvane {

CaptureControlState captureControlState(const TranslationSessionStore& session) {
  return {.isRunning = session.isRunning(),
          .isStarting = session.isStarting(),
          .isPaused = session.isPaused(),
          .isFinishing = false};
}

CapturePhase capturePhase(const CaptureControlState& state) {
  // Starting wins over running: with both flags set the result is starting, even when paused.
  // Finishing in turn wins over paused.
  if (state.isRunning && !state.isStarting) {
    if (state.isFinishing) return CapturePhase::finishing;
    return state.isPaused ? CapturePhase::paused : CapturePhase::running;
  }
  return state.isStarting ? CapturePhase::starting : CapturePhase::idle;
}

}  // namespace orvane
