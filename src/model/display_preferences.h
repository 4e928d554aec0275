#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace orvane::platform {
class ScreenList;
}  // namespace orvane::platform

namespace orvane {

class NotificationCenter;
class UserDefaults;

// Which screen the prompter panel goes to. Stored by raw value.
enum class DisplayScreenChoice { followMouse, main, notched };

inline QList<DisplayScreenChoice> allDisplayScreenChoices() {
  return {DisplayScreenChoice::followMouse, DisplayScreenChoice::main,
          DisplayScreenChoice::notched};
}

QString toRaw(DisplayScreenChoice choice);
std::optional<DisplayScreenChoice> displayScreenChoiceFromRaw(const QString& raw);

inline constexpr const char* kDisplayScreenKey = "orvane.display.screen";
inline constexpr const char* kWindowAlwaysOnTopKey = "orvane.display.windowAlwaysOnTop";

// The display settings that place the panel.
struct DisplayPreferences {
  DisplayScreenChoice screen = DisplayScreenChoice::followMouse;
  bool windowAlwaysOnTop = true;  // the free-window form floats above other windows

  bool operator==(const DisplayPreferences&) const = default;
};

// Unknown or absent values give followMouse and true; always-on-top must be a stored Boolean.
DisplayPreferences loadDisplayPreferences(const UserDefaults& defaults);

// True when some connected screen has a camera housing at its top (a top inset above 0).
bool hasNotchedScreen(const platform::ScreenList& screens);

// Posted, without a payload, after the user changes the screen choice or the always-on-top
// switch; the prompter window re-places itself.
const QString& displayPreferencesDidChangeNotification();
void postDisplayPreferencesDidChange(NotificationCenter& center);

}  // namespace orvane
