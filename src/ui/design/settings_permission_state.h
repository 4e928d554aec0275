#pragma once

#include <QString>

#include "ui/design/design_color.h"

namespace orvane {

// One system permission as the settings show it.
enum class SettingsPermissionState {
  allowed,
  notGranted,
  denied,
  restricted,
  notDetermined,
  // Allowed, but the system has no such device (a microphone).
  noDevice,
  unknown
};

struct SettingsPermissionPresentation {
  QString label;  // in the interface language of the call
  QString systemImage;
  ColorToken color;
  bool operator==(const SettingsPermissionPresentation&) const = default;
};

SettingsPermissionPresentation presentation(SettingsPermissionState state);

}  // namespace orvane
