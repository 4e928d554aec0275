#pragma once

#include <QString>
#include <optional>

namespace orvane {

// One entry of the microphone picker. The selection is stored by `id` under
// "selectedMicrophoneInputDeviceID".
struct MicrophoneInputDevice {
  static constexpr const char* kSystemDefaultId = "system-default";
  static constexpr const char* kSelectionKey = "selectedMicrophoneInputDeviceID";

  QString id;                       // kSystemDefaultId, or the device's unique identifier
  QString name;                     // shown in the picker
  std::optional<QString> uniqueId;  // handed to the capture; none for the system default

  bool operator==(const MicrophoneInputDevice&) const = default;

  bool isSystemDefault() const { return id == QLatin1String(kSystemDefaultId); }
};

}  // namespace orvane
