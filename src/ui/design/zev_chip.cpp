/*
 * Wraps the chip drawing in a widget: chipSize turns the measured text into a size, and paintChip
 * draws it in the current colour scheme.
 */
#include "ui/design/zev_chip.h"

#include <QFontMetricsF>
#include <QPainter>

#include "ui/design/button_styles.h"
#include "ui/design/design_font.h"

namespace orvane {

ZevChip::ZevChip(const QString& text, const QString& symbolName, const DesignColor& tint,
                 platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent), text_(text), symbolName_(symbolName), tint_(tint), appearance_(appearance) {
  // Maximum lets a tight layout narrow the chip below its sizeHint, down to minimumSizeHint, but
  // not widen it.
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

void ZevChip::setText(const QString& text) {
  text_ = text;
  // The width follows the text, so the layout has to ask for the size again.
  updateGeometry();
  update();
}

QSize ZevChip::sizeHint() const {
  const QFontMetricsF metrics(ZevFont::chip.font());
  return chipSize({metrics.horizontalAdvance(text_), metrics.height()}, !symbolName_.isEmpty())
      .toSize();
}

QSize ZevChip::minimumSizeHint() const {
  const QFontMetricsF metrics(ZevFont::chip.font());
  // The smallest chip has room for an ellipsis, and for the symbol if it has one.
  return chipSize({metrics.horizontalAdvance(QStringLiteral("…")), metrics.height()},
                  !symbolName_.isEmpty())
      .toSize();
}

void ZevChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintChip(painter, rect(), text_, symbolName_, tint_, colorSchemeOf(appearance_));
}

}  // namespace orvane
