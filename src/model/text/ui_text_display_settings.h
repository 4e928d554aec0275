#pragma once

// Texts of the display settings block and its rows.

#include <QString>

namespace orvane::UIText {

// The block's group title.
QString displayFormGroupText();
QString screenTitleText();
QString layoutTitleText();
QString editLayoutText();
QString textSizeTitleText();
QString captionSentencesTitleText();
// The text size's value label: the size rounded to whole points.
QString pointSizeValueText(double size);

}  // namespace orvane::UIText
