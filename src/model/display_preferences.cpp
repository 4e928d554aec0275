/*
 * Reads the settings that place the panel, tells whether a notched screen is connected, and
 * announces changes of the settings. Loading goes through the raw-value table and replaces
 * whatever it cannot read with a default, so callers always get a complete value. Nothing is
 * cached: an observer of the notification has to load the preferences again.
 */
#include "model/display_preferences.h"

#include <algorithm>

#include "foundation/notification_center.h"
#include "foundation/raw_values.h"
#include "foundation/user_defaults.h"
#include "platform/desktop/screen_list.h"

namespace orvane {

namespace {

// One table serves both directions, so a new choice needs a row here to be stored and read back.
constexpr auto kRawValues = std::to_array<RawValue<DisplayScreenChoice>>({
    {DisplayScreenChoice::followMouse, u"followMouse"},
    {DisplayScreenChoice::main, u"main"},
    {DisplayScreenChoice::notched, u"notched"},
});

}  // namespace

QString toRaw(DisplayScreenChoice choice) { return rawValueOf(kRawValues, choice); }

std::optional<DisplayScreenChoice> displayScreenChoiceFromRaw(const QString& raw) {
  return valueOfRaw(kRawValues, raw);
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
  // The static keeps the returned reference valid for later callers.
  static const QString name = QStringLiteral("Orvane.displayPreferencesDidChange");
  return name;
}

void postDisplayPreferencesDidChange(NotificationCenter& center) {
  center.post(displayPreferencesDidChangeNotification());
}

}  // namespace orvane
