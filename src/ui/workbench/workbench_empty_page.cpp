/*
 * Shows a centred, wrapped "not ready" text in a page's place and recolours it whenever the
 * desktop appearance changes.
 */
#include "ui/workbench/workbench_empty_page.h"

#include "model/text/ui_text_workbench.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"

namespace orvane {

WorkbenchEmptyPage::WorkbenchEmptyPage(const QString& objectName,
                                       platform::DesktopAppearance& appearance, QWidget* parent)
    : QLabel(UIText::workbenchPageNotReady(), parent), appearance_(appearance) {
  setObjectName(objectName);
  setAlignment(Qt::AlignCenter);
  setWordWrap(true);
  setMargin(32);
  setFont(FontToken{14, QFont::Normal}.font());
  // Coloured once by hand, since the signal connected next only reports later changes.
  applyColor();
  connect(&appearance_, &platform::DesktopAppearance::changed, this,
          &WorkbenchEmptyPage::applyColor);
}

void WorkbenchEmptyPage::applyColor() {
  // Starting from the current palette replaces the text colour alone and keeps the other roles.
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText,
                   DesignColor::textSecondary.resolve(colorSchemeOf(appearance_)));
  setPalette(colours);
}

}  // namespace orvane
