/*
 * Both screen capture checks answer true at once, without asking anything.
 */
#include "platform/audio/screen_capture_access.h"

namespace orvane::platform {

bool preflightScreenCaptureAccess() { return true; }

bool requestScreenCaptureAccess() { return true; }

}  // namespace orvane::platform
