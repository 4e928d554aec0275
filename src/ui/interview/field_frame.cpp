/*
 * Paints a rounded, optionally filled and outlined box behind child widgets, working out its
 * colours afresh at each paint.
 */
#include "ui/interview/field_frame.h"

#include <QPainter>

#include "ui/design/surfaces.h"

namespace orvane {

FieldFrame::FieldFrame(std::optional<ColorToken> fill, std::optional<ColorToken> outline,
                       double radius, platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent), fill_(fill), outline_(outline), radius_(radius), appearance_(appearance) {
  // Colours are resolved while painting, so a scheme change needs nothing but a repaint; qOverload
  // picks the update() without arguments.
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

void FieldFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintRoundedSurface(painter, QRectF(rect()), {fill_, outline_, radius_},
                      colorSchemeOf(appearance_));
}

}  // namespace orvane
