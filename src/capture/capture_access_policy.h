#pragma once

#include <QString>
#include <functional>
#include <mutex>

namespace orvane {

class UserDefaults;

// Whether the permission to record the computer's audio output was ever asked for, kept in the
// user defaults under "Orvane.screenRecordingAccessRequestAttempted" (absent reads as false).
class CaptureAccessRequestStore {
 public:
  static constexpr const char* kKey = "Orvane.screenRecordingAccessRequestAttempted";

  explicit CaptureAccessRequestStore(UserDefaults& defaults) : defaults_(&defaults) {}

  bool hasRequestedAccess() const;
  void markRequestedAccess();

 private:
  UserDefaults* defaults_;
};

// Decides, before a system audio capture starts, whether it may start. The permission prompt is
// asked for at most once in the life of the installation: after the first request, or once the
// permission has been seen granted, only the current state is reported. Any thread.
//
// On Linux the sound server grants every program of the user its outputs, so the default checks
// answer true; the ask-once bookkeeping stays.
class CaptureAccessPolicy {
 public:
  using AccessCheck = std::function<bool()>;

  // `preflightAccess`: granted now, without a prompt. `requestAccess`: prompts and answers.
  // Empty checks: the platform's.
  explicit CaptureAccessPolicy(CaptureAccessRequestStore requestAttemptStore,
                               AccessCheck preflightAccess = {}, AccessCheck requestAccess = {});

  // True when the capture may start. May prompt, the first time only.
  bool ensureAccess();

 private:
  const AccessCheck preflightAccess_;
  const AccessCheck requestAccess_;
  CaptureAccessRequestStore requestAttemptStore_;
  std::mutex stateLock_;  // makes the read-decide-write of the flag atomic
};

}  // namespace orvane
