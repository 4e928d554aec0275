/*
 * Answers both access questions with true, without consulting the system.
 */
#include "platform/audio/capture_access.h"

namespace orvane::platform {

bool preflightCaptureAccess() { return true; }

bool requestCaptureAccess() { return true; }

}  // namespace orvane::platform
