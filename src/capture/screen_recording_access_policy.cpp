/*
 * Decides whether screen recording may go ahead and limits the permission prompt to one attempt,
 * remembered in the user defaults across launches.
 */
#include "capture/screen_recording_access_policy.h"

#include "foundation/user_defaults.h"
#include "platform/audio/screen_capture_access.h"

namespace orvane {

bool ScreenRecordingRequestAttemptStore::hasRequestedAccess() const {
  // A missing value, or one that does not read as a bool, counts as not asked yet.
  return defaults_->boolValue(QString::fromLatin1(kKey)).value_or(false);
}

void ScreenRecordingRequestAttemptStore::markRequestedAccess() {
  defaults_->set(QString::fromLatin1(kKey), true);
}

// An empty check is replaced by the platform's function; tests pass their own.
ScreenRecordingAccessPolicy::ScreenRecordingAccessPolicy(
    ScreenRecordingRequestAttemptStore requestAttemptStore, AccessCheck preflightAccess,
    AccessCheck requestAccess)
    : preflightAccess_(preflightAccess ? std::move(preflightAccess)
                                       : AccessCheck(&platform::preflightScreenCaptureAccess)),
      requestAccess_(requestAccess ? std::move(requestAccess)
                                   : AccessCheck(&platform::requestScreenCaptureAccess)),
      requestAttemptStore_(requestAttemptStore) {}

bool ScreenRecordingAccessPolicy::ensureAccess() {
  const bool granted = preflightAccess_();
  std::lock_guard lock(stateLock_);
  const bool asked = requestAttemptStore_.hasRequestedAccess();
  if (granted) {
    // Marked even without a prompt, so a permission withdrawn later yields false instead of a new
    // prompt.
    if (!asked) requestAttemptStore_.markRequestedAccess();
    return true;
  }
  if (asked) return false;
  // Written before the prompt: a crash or quit during it must not lead to a second prompt.
  requestAttemptStore_.markRequestedAccess();
  // Runs with stateLock_ held: a concurrent caller waits, then finds the flag set.
  return requestAccess_();
}

}  // namespace orvane
