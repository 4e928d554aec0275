#include "model/display_preferences.h"

#include <algorithm>

#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "platform/desktop/screen_list.h"

namespace orvane {

QString toRaw(DisplayScreenChoice choice) {
  switch (choice) {
    case DisplayScreenChoice::followMouse:
      return QStringLiteral("followMouse");
    case DisplayScreenChoice::main:
      return QStringLiteral("main");
    case DisplayScreenChoice::notched:
      return QStringLiteral("notched");
  }
  return {};
}

std::optional<DisplayScreenChoice> displayScreenChoiceFromRaw(const QString& raw) {
  for (DisplayScreenChoice choice : allDisplayScreenChoices()) {
    if (toRaw(choice) == raw) return choice;
  }
  return std::nullopt;
}

DisplayPreferences loadDisplayPreferences(const UserDefaults& defaults) {
  DisplayPreferences preferences;
  if (const auto raw = defaults.stringValue(kDisplayScreenKey)) {
    preferences.screen =
        displayScreenChoiceFromRaw(*raw).value_or(DisplayScreenChoice::followMouse);
  }
  preferences.windowAlwaysOnTop = defaults.boolValue(kWindowAlwaysOnTopKey).value_or(true);
  return preferences;
}

bool hasNotchedScreen(const platform::ScreenList& screens) {
  const auto all = screens.screens();
  return std::any_of(all.begin(), all.end(),
                     [](const platform::DisplayScreen& screen) { return screen.topInset > 0; });
}

const QString& displayPreferencesDidChangeNotification() {
  static const QString name = QStringLiteral("Orvane.displayPreferencesDidChange");
  return name;
}

void postDisplayPreferencesDidChange(NotificationCenter& center) {
  center.post(displayPreferencesDidChangeNotification());
}

}  // namespace orvane
