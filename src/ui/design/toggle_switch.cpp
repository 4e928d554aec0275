/*
 * Draws a checkable button as a track with a round knob, at the left when off and at the right
 * when on. QAbstractButton keeps the checked state and handles the clicks; painting reads that
 * state, the enabled flag and the colour scheme afresh, so a change of the desktop appearance
 * needs only a repaint.
 */
#include "ui/design/toggle_switch.h"

#include <QPainter>

#include "ui/design/design_color.h"

namespace orvane {

ToggleSwitch::ToggleSwitch(const QString& accessibleLabel, platform::DesktopAppearance& appearance,
                           QWidget* parent)
    : QAbstractButton(parent), appearance_(appearance) {
  setCheckable(true);
  setAccessibleName(accessibleLabel);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ColorScheme scheme = colorSchemeOf(appearance_);
  if (!isEnabled()) painter.setOpacity(0.4);
  // The track stays 22 high and is centred vertically: in a widget 30 high it starts at 4.
  const QRectF track = QRectF(0, 0, 38, 22).translated(0, (height() - 22) / 2.0);
  const double radius = track.height() / 2;
  painter.setPen(isChecked() ? Qt::NoPen : QPen(DesignColor::borderStrong.resolve(scheme), 1));
  painter.setBrush(isChecked() ? DesignColor::accent.resolve(scheme)
                               : DesignColor::hover.resolve(scheme));
  // The half-point inset keeps the 1-pt outline inside the track.
  painter.drawRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  const double knob = track.height() - 4;
  // The knob is 22 - 4 = 18 wide, so x is 2 when off and 38 - 2 - 18 = 18 when on.
  const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
  painter.setPen(Qt::NoPen);
  painter.setBrush(DesignColor::highlight.resolve(scheme));
  painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

}  // namespace orvane
