#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/desktop/rect.h"

namespace orvane::platform {
class ScreenList;
}  // namespace orvane::platform

namespace orvane {

class UserDefaults;

// The form of the prompter panel: hanging from the top edge under the notch, a free window, or a
// wide caption bar. Stored by raw value.
enum class AnswerDisplayMode { notch, window, captionBar };

inline constexpr const char* kAnswerDisplayModeKey = "orvane.answerDisplay.mode";

inline QList<AnswerDisplayMode> allAnswerDisplayModes() {
  return {AnswerDisplayMode::notch, AnswerDisplayMode::window, AnswerDisplayMode::captionBar};
}

QString toRaw(AnswerDisplayMode mode);
// Exact, case-sensitive match of a raw value.
std::optional<AnswerDisplayMode> answerDisplayModeFromRaw(const QString& raw);

// Display forms of earlier versions: read (as the free window), never written.
const QStringList& legacyAnswerDisplayModes();

// The form to use now: the stored one; a legacy form reads as the window; nothing stored or an
// unknown value gives the notch form when a screen has a notch, else the window. Rewrites nothing.
AnswerDisplayMode storedAnswerDisplayMode(const UserDefaults& defaults,
                                          const platform::ScreenList& screens);
// The same rule over the stored raw value (none: nothing stored); the screens are asked only
// when the value does not decide.
AnswerDisplayMode answerDisplayModeOfStored(const std::optional<QString>& raw,
                                            const std::function<bool()>& hasNotchedScreen);

// Stores `mode` as the form in use.
void persistAnswerDisplayMode(AnswerDisplayMode mode, UserDefaults& defaults);

// When the stored form is a legacy one, stores "window" instead and returns true.
bool replaceLegacyStoredMode(UserDefaults& defaults);

// The smallest window each form may have; shared by the frame rules and the window controllers.
platform::Size minimumWindowSize(AnswerDisplayMode mode);

}  // namespace orvane
