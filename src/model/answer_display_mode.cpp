#include "model/answer_display_mode.h"

#include "foundation/user_defaults.h"
#include "model/display_preferences.h"

namespace orvane {

QString toRaw(AnswerDisplayMode mode) {
  switch (mode) {
    case AnswerDisplayMode::notch:
      return QStringLiteral("notch");
    case AnswerDisplayMode::window:
      return QStringLiteral("window");
    case AnswerDisplayMode::captionBar:
      return QStringLiteral("captionBar");
  }
  return {};
}

std::optional<AnswerDisplayMode> answerDisplayModeFromRaw(const QString& raw) {
  for (AnswerDisplayMode mode : allAnswerDisplayModes()) {
    if (toRaw(mode) == raw) return mode;
  }
  return std::nullopt;
}

const QStringList& legacyAnswerDisplayModes() {
  static const QStringList modes = {QStringLiteral("dockBottom"), QStringLiteral("dockLeft"),
                                    QStringLiteral("dockRight")};
  return modes;
}

AnswerDisplayMode storedAnswerDisplayMode(const UserDefaults& defaults,
                                          const platform::ScreenList& screens) {
  if (const auto raw = defaults.stringValue(kAnswerDisplayModeKey)) {
    if (const auto mode = answerDisplayModeFromRaw(*raw)) return *mode;
    if (legacyAnswerDisplayModes().contains(*raw)) return AnswerDisplayMode::window;
  }
  return hasNotchedScreen(screens) ? AnswerDisplayMode::notch : AnswerDisplayMode::window;
}

void persistAnswerDisplayMode(AnswerDisplayMode mode, UserDefaults& defaults) {
  defaults.set(kAnswerDisplayModeKey, toRaw(mode));
}

bool replaceLegacyStoredMode(UserDefaults& defaults) {
  const auto raw = defaults.stringValue(kAnswerDisplayModeKey);
  if (!raw || !legacyAnswerDisplayModes().contains(*raw)) return false;
  persistAnswerDisplayMode(AnswerDisplayMode::window, defaults);
  return true;
}

platform::Size minimumWindowSize(AnswerDisplayMode mode) {
  switch (mode) {
    case AnswerDisplayMode::notch:
      return {320, 96};
    case AnswerDisplayMode::window:
      return {280, 160};
    case AnswerDisplayMode::captionBar:
      return {280, 90};
  }
  return {280, 160};
}

}  // namespace orvane
