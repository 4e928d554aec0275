/*
 * Holds a text, a symbol and a tint, and leaves the measuring to chipSize() and the drawing to
 * paintChip(). Both sides use the chip font, so the size asked for fits what is painted. A setter
 * that can change the size tells the layout before it repaints.
 */
#include "ui/design/chip.h"

#include <QFontMetricsF>
#include <QPainter>

#include "ui/design/button_styles.h"
#include "ui/design/design_font.h"

namespace orvane {

Chip::Chip(const QString& text, const QString& symbolName, const ColorToken& tint,
           platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent), text_(text), symbolName_(symbolName), tint_(tint), appearance_(appearance) {
  // Maximum lets a layout make the chip narrower than its hint but not wider; the height is fixed.
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  // A repaint is enough, as colours are resolved while painting and the size does not depend on
  // the scheme. The appearance is kept by reference and must outlive the chip.
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

void Chip::setText(const QString& text) {
  text_ = text;
  updateGeometry();
  update();
}

void Chip::setSymbolName(const QString& name) {
  if (name == symbolName_) return;
  symbolName_ = name;
  updateGeometry();
  update();
}

void Chip::setTint(const ColorToken& tint) {
  tint_ = tint;
  update();
}

QSize Chip::sizeHint() const {
  const QFontMetricsF metrics(DesignFont::chip.font());
  // chipSize() has already rounded up, so toSize() cuts nothing off.
  return chipSize({metrics.horizontalAdvance(text_), metrics.height()}, !symbolName_.isEmpty())
      .toSize();
}

QSize Chip::minimumSizeHint() const {
  const QFontMetricsF metrics(DesignFont::chip.font());
  return chipSize({metrics.horizontalAdvance(QStringLiteral("…")), metrics.height()},
                  !symbolName_.isEmpty())
      .toSize();
}

void Chip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintChip(painter, rect(), text_, symbolName_, tint_, colorSchemeOf(appearance_));
}

}  // namespace orvane
