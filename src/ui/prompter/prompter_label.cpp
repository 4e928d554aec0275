/*
 * Builds a word-wrapped label whose text colour is fixed to the dark scheme when it is made.
 */
#include "ui/prompter/prompter_label.h"

namespace orvane {

QLabel* prompterWrappedLabel(const QString& text, const FontToken& font, const ColorToken& colour,
                             QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setFont(font.font());
  // Starts from the label's own palette so the other roles keep their colours.
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour.resolve(ColorScheme::dark));
  label->setPalette(palette);
  return label;
}

}  // namespace orvane
