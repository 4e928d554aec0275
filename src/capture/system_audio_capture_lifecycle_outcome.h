#pragma once

#include <QString>

namespace orvane {

// How a system audio start can end besides success and failure: the stream it was starting was
// stopped by the user from the sound settings.
enum class SystemAudioCaptureLifecycleOutcome { userStopped };

// In the current interface language.
QString localizedDescription(SystemAudioCaptureLifecycleOutcome outcome);

}  // namespace orvane
