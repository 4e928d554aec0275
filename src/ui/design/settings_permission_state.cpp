/*
 * Maps a permission state to the label, symbol and colour that stand for it, with one switch and
 * no stored state. The label is fetched anew in each call.
 */
#include "ui/design/settings_permission_state.h"

#include "model/text/settings_text.h"

namespace orvane {

SettingsPermissionPresentation presentation(SettingsPermissionState state) {
  const QString refused = QStringLiteral("xmark.circle.fill");
  const QString unclear = QStringLiteral("questionmark.circle.fill");
  switch (state) {
    case SettingsPermissionState::allowed:
      return {SettingsText::allowedState(), QStringLiteral("checkmark.circle.fill"),
              DesignColor::success};
    case SettingsPermissionState::notGranted:
    case SettingsPermissionState::denied:
      return {SettingsText::notAllowedState(), refused, DesignColor::danger};
    case SettingsPermissionState::restricted:
      return {SettingsText::restrictedState(), refused, DesignColor::danger};
    case SettingsPermissionState::noDevice:
      return {SettingsText::noMicrophoneState(), unclear, DesignColor::warning};
    case SettingsPermissionState::notDetermined:
      return {SettingsText::notRequestedState(), unclear, DesignColor::warning};
    // Leaves the switch for the return below it, which also serves a value outside the enum.
    // Without a default label, compilers can warn when a new state is not handled.
    case SettingsPermissionState::unknown:
      break;
  }
  return {SettingsText::checkInSettings(), unclear, DesignColor::warning};
}

}  // namespace orvane
