/*
 * Turns the discovered microphones into picker entries, sorts them by name and puts the system
 * default in front.
 */
#include "capture/microphone_input_device_list.h"

#include <algorithm>

#include "capture/audio_capture_texts.h"
#include "capture/microphone_audio_capture.h"

namespace orvane {

QList<MicrophoneInputDevice> availableMicrophoneInputDevices(
    platform::AudioCaptureService& service) {
  QList<MicrophoneInputDevice> devices;
  for (const auto& device : MicrophoneAudioCapture::discoverInputDevices(service)) {
    devices.append(
        {.id = device.uniqueId, .name = device.localizedName, .uniqueId = device.uniqueId});
  }
  // Stable, because entries with equal names must keep the order in which they were discovered.
  std::stable_sort(devices.begin(), devices.end(),
                   [](const MicrophoneInputDevice& a, const MicrophoneInputDevice& b) {
                     return a.name < b.name;
                   });
  // Added after the sort, so its translated name cannot move it from the first place.
  devices.prepend({.id = QString::fromLatin1(MicrophoneInputDevice::kSystemDefaultId),
                   .name = UIText::systemDefaultMicrophone(),
                   .uniqueId = std::nullopt});
  return devices;
}

}  // namespace orvane
