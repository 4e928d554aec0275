#pragma once

// Texts of the caption board: the column titles and the copy control's states.

#include <QString>

namespace orvane::UIText {

QString captionSourceTitle();
QString captionTranslationTitle();
// The copy control after a copy, and its action.
QString copiedConfirmation();
QString copyAction();

}  // namespace orvane::UIText
