#pragma once

#include <QList>

#include "model/microphone_input_device.h"
#include "platform/audio/audio_capture_service.h"

namespace orvane {

// The entries of the microphone picker: the system default input (named in the interface
// language of the moment), then every microphone by name in plain string order, devices of
// equal names in the sound system's order. Never empty. Blocking; never fails (without a sound
// server only the default entry is listed).
QList<MicrophoneInputDevice> availableMicrophoneInputDevices(
    platform::AudioCaptureService& service);

}  // namespace orvane
