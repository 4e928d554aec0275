/*
 * Decides which rows a form shows, converts sizes and opacities to slider positions and text, and
 * reads or writes the stored display settings. Opacity travels as a fraction in the layout and as
 * twentieths on the slider.
 */
#include "ui/prompter/display_settings_rules.h"

#include <algorithm>
#include <cmath>

#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "ui/windows/prompter_model.h"

namespace orvane::display_settings {

FormRows rowsFor(AnswerDisplayMode mode) {
  switch (mode) {
    case AnswerDisplayMode::notch:
      return {};
    case AnswerDisplayMode::window:
      return {.keepOnTop = true, .positionAndSize = true, .screen = true, .opacity = true};
    case AnswerDisplayMode::captionBar:
      return {.keepOnTop = false, .positionAndSize = true, .screen = true, .opacity = true};
  }
  return {};
}

void updateLayout(PrompterModel& model, AnswerDisplayMode mode,
                  const std::function<void(PrompterLayout&)>& change) {
  // The change works on a copy, so the model sees one finished layout however many fields were
  // edited.
  PrompterLayout layout = model.layout(mode);
  change(layout);
  model.setLayout(layout, mode);
}

int fontSliderPosition(double size) {
  // Converting NaN or infinity to int is undefined, so such a size falls back to the minimum.
  if (!std::isfinite(size)) return int(PrompterLayoutBounds::minFontSize);
  return int(std::round(size));
}

int opacitySliderPosition(double opacity) {
  if (!std::isfinite(opacity)) return kOpacityMaximumPosition;
  // 0.625 gives 12.5 and so position 13, while 0.1 gives 2 and is raised to 4.
  return std::clamp(int(std::round(opacity * 20)), kOpacityMinimumPosition,
                    kOpacityMaximumPosition);
}

double opacityForSliderPosition(int position) {
  return std::clamp(position, kOpacityMinimumPosition, kOpacityMaximumPosition) / 20.0;
}

QString opacityPercentText(double opacity) {
  // Not clamped, unlike the slider position: 1.4 reads 140%. A value that is not finite reads
  // 100%.
  const double shown = std::isfinite(opacity) ? std::round(opacity * 100) : 100;
  return QStringLiteral("%1%").arg(static_cast<long long>(shown));
}

void setWindowAlwaysOnTop(UserDefaults& defaults, NotificationCenter& notifications, bool on) {
  defaults.set(QString::fromLatin1(kWindowAlwaysOnTopKey), on);
  postDisplayPreferencesDidChange(notifications);
}

DisplayScreenChoice screenChoice(const UserDefaults& defaults) {
  return loadDisplayPreferences(defaults).screen;
}

void setScreenChoice(UserDefaults& defaults, DisplayScreenChoice choice) {
  defaults.set(QString::fromLatin1(kDisplayScreenKey), toRaw(choice));
}

}  // namespace orvane::display_settings
