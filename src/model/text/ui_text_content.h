#pragma once

// Texts of the notch panel content: the recovery buttons of the start-failure card and the
// library sheet's close button.

#include <QString>

namespace orvane::UIText {

// The start-failure card's button that starts the session again.
QString retryStart();
// The start-failure card's button for a refused capture, microphone or recogniser. Linux has no
// privacy pages; what the store asks the desktop to open is its sound settings.
QString openSoundSettings();
// The start-failure card's button when this computer cannot recognise or translate the chosen
// languages: opens the language settings.
QString chooseLanguages();
// Closes the transcript library sheet.
QString closeLibrary();

}  // namespace orvane::UIText
