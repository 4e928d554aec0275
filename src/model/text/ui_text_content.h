#pragma once

// Texts of the notch panel content: the recovery buttons of the start-failure card and the
// library sheet's close button.

#include <QString>

namespace orvane::UIText {

// The start-failure card's button that starts the session again.
QString retryStart();
// The start-failure card's button for a missing permission. Linux grants capture, microphone
// and recognition itself; what the desktop offers is its sound settings page.
QString openSoundSettings();
// Closes the transcript library sheet.
QString closeLibrary();

}  // namespace orvane::UIText
