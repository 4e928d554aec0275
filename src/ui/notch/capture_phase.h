#pragma once

namespace orvane {

class TranslationSessionStore;

// The session's run flags as one value. The store keeps no finishing stage, so `isFinishing` is
// false for every store.
struct CaptureControlState {
  bool isRunning = false;
  bool isStarting = false;
  bool isPaused = false;
  bool isFinishing = false;
};
CaptureControlState captureControlState(const TranslationSessionStore& session);

// The one capture phase the tray popover shows and the panel content announces. `reconnecting`
// is never derived from the store's flags; where it would show it reads as `starting`.
enum class CapturePhase { idle, starting, running, paused, finishing, reconnecting };
CapturePhase capturePhase(const CaptureControlState& state);

}  // namespace orvane
