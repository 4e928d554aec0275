#pragma once

#include <QString>

namespace orvane::platform {

// A microphone or other audio input of the computer.
struct AudioInputDevice {
  QString uniqueId;  // stable across restarts: the device's name on the sound server
  QString localizedName;

  bool operator==(const AudioInputDevice&) const = default;
};

}  // namespace orvane::platform
