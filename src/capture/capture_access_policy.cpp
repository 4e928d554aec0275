/*
 * Persists one boolean, that access was asked for, and combines it with the current permission to
 * decide whether a capture may start. ensureAccess reads the permission first, then takes the lock
 * for the flag's read, decision and write; a missing permission with an unset flag is the one case
 * that leads to the request check.
 */
#include "capture/capture_access_policy.h"

#include "foundation/user_defaults.h"
#include "platform/audio/capture_access.h"

namespace orvane {

bool CaptureAccessRequestStore::hasRequestedAccess() const {
  return defaults_->boolValue(QString::fromLatin1(kKey)).value_or(false);
}

void CaptureAccessRequestStore::markRequestedAccess() {
  defaults_->set(QString::fromLatin1(kKey), true);
}

CaptureAccessPolicy::CaptureAccessPolicy(CaptureAccessRequestStore requestAttemptStore,
                                         AccessCheck preflightAccess, AccessCheck requestAccess)
    : preflightAccess_(preflightAccess ? std::move(preflightAccess)
                                       : AccessCheck(&platform::preflightCaptureAccess)),
      requestAccess_(requestAccess ? std::move(requestAccess)
                                   : AccessCheck(&platform::requestCaptureAccess)),
      requestAttemptStore_(requestAttemptStore) {}

bool CaptureAccessPolicy::ensureAccess() {
  const bool granted = preflightAccess_();
  std::lock_guard lock(stateLock_);
  const bool asked = requestAttemptStore_.hasRequestedAccess();
  if (granted) {
    // A grant seen here uses up the one prompt too: if the permission is later withdrawn, the flag
    // is set and the answer is a plain false.
    if (!asked) requestAttemptStore_.markRequestedAccess();
    return true;
  }
  if (asked) return false;
  // Written before the prompt: a crash or quit during it must not lead to a second prompt.
  requestAttemptStore_.markRequestedAccess();
  return requestAccess_();
}

}  // namespace orvane
