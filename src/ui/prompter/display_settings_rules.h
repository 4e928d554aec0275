#pragma once

#include <QString>
#include <functional>

#include "model/answer_display_mode.h"
#include "model/display_preferences.h"
#include "model/prompter_layout.h"

namespace orvane {

class NotificationCenter;
class PrompterModel;
class UserDefaults;

namespace display_settings {

// The rows of the display settings block a form shows beyond its text rows and the layout row.
struct FormRows {
  bool keepOnTop = false;
  bool positionAndSize = false;
  bool screen = false;
  bool opacity = false;

  bool operator==(const FormRows&) const = default;
};
FormRows rowsFor(AnswerDisplayMode mode);

// Changes one form's layout through the model, which clamps it and drops an equal one.
void updateLayout(PrompterModel& model, AnswerDisplayMode mode,
                  const std::function<void(PrompterLayout&)>& change);

// The text size slider moves in whole points.
int fontSliderPosition(double size);
// The opacity slider moves in steps of 0.05 between 0.2 and 1.
inline constexpr int kOpacityMinimumPosition = 4;
inline constexpr int kOpacityMaximumPosition = 20;
int opacitySliderPosition(double opacity);
double opacityForSliderPosition(int position);
// The opacity as a whole per cent, halves away from zero: "85%".
QString opacityPercentText(double opacity);

// Stores the switch, then tells the prompter window, so it reads the new value when told.
void setWindowAlwaysOnTop(UserDefaults& defaults, NotificationCenter& notifications, bool on);
// The stored choice; an unknown value reads as following the mouse.
DisplayScreenChoice screenChoice(const UserDefaults& defaults);
// Stores the choice and tells no one: the window reads it the next time it is placed.
void setScreenChoice(UserDefaults& defaults, DisplayScreenChoice choice);

}  // namespace display_settings

}  // namespace orvane
