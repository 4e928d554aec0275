#pragma once

namespace orvane::platform {

// Whether this application may record the computer's audio output, asked without and with a
// prompt. Linux has no such permission: the sound server lets every program of the user record
// its outputs, so both answer true.
bool preflightCaptureAccess();
bool requestCaptureAccess();

}  // namespace orvane::platform
