#pragma once

// Texts of the caption board: the column titles and the copy control's states.

#include <QString>

namespace orvane::UIText {

QString captionSourceTitle();
QString captionTranslationTitle();
// The copy control after a copy, and its action.
QString copiedConfirmation();
QString copyAction();

// The empty stage's start button, and its title while a start is under way.
QString startListening();
QString cancelStart();

}  // namespace orvane::UIText
