/*
 * Maps the panel forms to raw strings and settles which form to use from the settings and the
 * screens. storedAnswerDisplayMode() reads the setting and passes it to
 * answerDisplayModeOfStored(), which holds the whole rule. Writing goes through
 * persistAnswerDisplayMode(), also when replaceLegacyStoredMode() swaps an old value.
 */
#include "model/answer_display_mode.h"

#include "foundation/raw_values.h"
#include "foundation/user_defaults.h"
#include "model/display_preferences.h"

namespace orvane {

namespace {

// One table serves both directions, so writing and reading cannot drift apart. Changing a string
// here makes a choice stored under the old one unknown.
constexpr auto kRawValues = std::to_array<RawValue<AnswerDisplayMode>>({
    {AnswerDisplayMode::notch, u"notch"},
    {AnswerDisplayMode::window, u"window"},
    {AnswerDisplayMode::captionBar, u"captionBar"},
});

}  // namespace

QString toRaw(AnswerDisplayMode mode) { return rawValueOf(kRawValues, mode); }

std::optional<AnswerDisplayMode> answerDisplayModeFromRaw(const QString& raw) {
  return valueOfRaw(kRawValues, raw);
}

const QStringList& legacyAnswerDisplayModes() {
  static const QStringList modes = {QStringLiteral("dockBottom"), QStringLiteral("dockLeft"),
                                    QStringLiteral("dockRight")};
  return modes;
}

AnswerDisplayMode storedAnswerDisplayMode(const UserDefaults& defaults,
                                          const platform::ScreenList& screens) {
  // The lambda holds the screens by reference, which works because the callee does not keep it
  // after returning.
  return answerDisplayModeOfStored(defaults.stringValue(kAnswerDisplayModeKey),
                                   [&screens] { return hasNotchedScreen(screens); });
}

AnswerDisplayMode answerDisplayModeOfStored(const std::optional<QString>& raw,
                                            const std::function<bool()>& hasNotchedScreen) {
  // "captionBar" returns at the first test and "dockLeft" at the second; "Window" matches neither
  // and falls through to the screens, as a missing value does.
  if (raw) {
    if (const auto mode = answerDisplayModeFromRaw(*raw)) return *mode;
    if (legacyAnswerDisplayModes().contains(*raw)) return AnswerDisplayMode::window;
  }
  // An empty function counts as no notch; calling it would throw.
  return hasNotchedScreen && hasNotchedScreen() ? AnswerDisplayMode::notch
                                                : AnswerDisplayMode::window;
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
  // Reached only with a value outside the enum.
  return {280, 160};
}

}  // namespace orvane
