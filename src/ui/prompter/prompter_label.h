#pragma once

#include <QLabel>

#include "ui/design/design_color.h"
#include "ui/design/design_font.h"

namespace orvane {

// A wrapping label of the prompter: always on its dark glass, so its colour resolves dark.
QLabel* prompterWrappedLabel(const QString& text, const FontToken& font, const ColorToken& colour,
                             QWidget* parent);

}  // namespace orvane
