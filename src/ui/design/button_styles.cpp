/*
 * Works out the sizes, colours and pressed looks of pills, icon buttons and chips, and paints them
 * with the caller's painter. A look from pressedLook(), eased by blendPressedLook(), goes to the
 * pill and icon painters, which apply it before they draw so that it scales and dims the whole
 * button. Nothing is remembered between calls. Each public paint function saves the painter first
 * and restores it last, so its transform, opacity, font and pens do not reach the caller's later
 * drawing.
 */
#include "ui/design/button_styles.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"

namespace orvane {
namespace {

// Moves the origin to the centre, scales, and moves it back, so the centre stays put: at 0.94 a
// circle 36 wide shrinks to 33.84, 1.08 in from each side. The opacity is multiplied, which keeps
// any dimming the caller had set. The painter stays changed, so save() must come before this and
// restore() after the drawing.
void applyLook(QPainter& painter, const QRectF& rect, const PressedLook& look) {
  const QPointF centre = rect.center();
  painter.translate(centre);
  painter.scale(look.scale, look.scale);
  painter.translate(-centre);
  painter.setOpacity(painter.opacity() * look.opacity);
}

void paintCapsule(QPainter& painter, const QRectF& rect, const QColor& fill,
                  const QColor& outline) {
  // Half the shorter side makes the ends full half circles: 22 for a 132 x 44 pill.
  const double radius = std::min(rect.width(), rect.height()) / 2;
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  painter.fillPath(path, fill);
  // A pen 1 wide covers half a unit on each side of its path. Pulling the path in by 0.5 keeps the
  // outline inside the rectangle, and the radius is worked out again (43 / 2 = 21.5) so that it
  // follows the fill's curve.
  const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
  const double innerRadius = std::min(inner.width(), inner.height()) / 2;
  painter.setPen(QPen(outline, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(inner, innerRadius, innerRadius);
}

}  // namespace

PressedLook pressedLook(ButtonStyle style, bool isPressed, bool reduceMotion) {
  if (!isPressed) return {};
  // Both start at rest, so a case sets only what its style changes; pill and icon do not dim.
  double scale = 1;
  double opacity = 1;
  switch (style) {
    case ButtonStyle::press:
      scale = 0.985;
      opacity = 0.78;
      break;
    case ButtonStyle::pill:
      scale = 0.975;
      break;
    case ButtonStyle::icon:
      scale = 0.94;
      break;
  }
  // With Reduce Motion a pressed pill or icon has the same look as a resting one, so any sign of
  // the press must come from elsewhere, as the icon button's fill does.
  return {reduceMotion ? 1.0 : scale, opacity};
}

PressedLook blendPressedLook(const PressedLook& pressed, double amount) {
  // The clamp keeps an amount outside 0 to 1 from going past either look. Each value then moves
  // from 1 towards the pressed one: 0.94 at a half is 1 - 0.06 * 0.5 = 0.97.
  const double t = std::clamp(amount, 0.0, 1.0);
  return {1 + (pressed.scale - 1) * t, 1 + (pressed.opacity - 1) * t};
}

PillColors pillColors(PillButtonKind kind) {
  switch (kind) {
    case PillButtonKind::start:
      return {DesignColor::onAccent, DesignColor::accent, DesignColor::accent};
    case PillButtonKind::stop:
      return {DesignColor::danger, DesignColor::dangerWash, DesignColor::danger};
    case PillButtonKind::paused:
      return {DesignColor::paused, DesignColor::pausedWash, DesignColor::paused};
  }
  // Reached only by a value outside the three kinds. The switch has no default, so a compiler that
  // checks enums can point out a kind added later.
  return {DesignColor::onAccent, DesignColor::accent, DesignColor::accent};
}

QSizeF pillButtonSize(const QSizeF& label) {
  // The label is rounded up before the padding is added, so a fractional width does not lose its
  // last pixel. The height gets no padding, only the minimum.
  return {std::max(kPillMinimum.width(), std::ceil(label.width()) + 2 * kPillPadding),
          std::max(kPillMinimum.height(), std::ceil(label.height()))};
}

QSizeF chipSize(const QSizeF& text, bool hasSymbol) {
  // The symbol is a square as high as the text, plus the gap after it. paintChip() moves its text
  // by the same amount, so the two must change together.
  const double symbol = hasSymbol ? text.height() + kChipIconSpacing : 0;
  return {std::ceil(text.width() + symbol + 2 * kChipHorizontalPadding),
          std::ceil(text.height() + 2 * kChipVerticalPadding)};
}

void paintPillButton(QPainter& painter, const QRectF& rect, PillButtonKind kind,
                     const QString& label, const PressedLook& look, ColorScheme scheme) {
  const PillColors colors = pillColors(kind);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  applyLook(painter, rect, look);
  paintCapsule(painter, rect, colors.fill.resolve(scheme), colors.outline.resolve(scheme));
  painter.setFont(DesignFont::button.font());
  painter.setPen(colors.label.resolve(scheme));
  painter.drawText(rect.adjusted(kPillPadding, 0, -kPillPadding, 0), Qt::AlignCenter, label);
  painter.restore();
}

void paintIconButton(QPainter& painter, const QRectF& rect, const QString& symbolName,
                     bool isPressed, const PressedLook& look, ColorScheme scheme) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  applyLook(painter, rect, look);
  // The circle keeps its fixed size and is centred in whatever rectangle it gets: in one of 80 x
  // 80 its corner lies at 22, 22.
  const QRectF circle = QRectF(QPointF(), kIconButtonSize)
                            .translated(rect.center() - QPointF(kIconButtonSize.width() / 2,
                                                                kIconButtonSize.height() / 2));
  painter.setPen(Qt::NoPen);
  // The fill follows isPressed and not the look, so it switches at once and also shows when the
  // scale is left out.
  painter.setBrush((isPressed ? DesignColor::accentTint : DesignColor::hover).resolve(scheme));
  painter.drawEllipse(circle);
  painter.setPen(QPen(DesignColor::border.resolve(scheme), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
  // The glyph is sized like a 16-pt semibold symbol.
  const double glyph = DesignFont::iconGlyph.size;
  const QRectF glyphRect(circle.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph));
  DesignIcons::paint(painter, glyphRect, symbolName, DesignColor::textSecondary.resolve(scheme));
  painter.restore();
}

void paintChip(QPainter& painter, const QRectF& rect, const QString& text,
               const QString& symbolName, const ColorToken& tint, ColorScheme scheme) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The capsule has the same colours for every chip; the tint colours only the symbol and the
  // text.
  paintCapsule(painter, rect, DesignColor::hover.resolve(scheme),
               DesignColor::border.resolve(scheme));
  const QFont font = DesignFont::chip.font();
  const QFontMetricsF metrics(font);
  const QColor color = tint.resolve(scheme);
  QRectF content = rect.adjusted(kChipHorizontalPadding, kChipVerticalPadding,
                                 -kChipHorizontalPadding, -kChipVerticalPadding);
  if (!symbolName.isEmpty()) {
    // A chip squeezed in height gets a smaller symbol instead of one that spills over the padding.
    // The text still starts where the full-size symbol would end.
    const double side = std::min(metrics.height(), content.height());
    DesignIcons::paint(painter, QRectF(content.left(), content.center().y() - side / 2, side, side),
                       symbolName, color);
    content.setLeft(content.left() + metrics.height() + kChipIconSpacing);
  }
  painter.setFont(font);
  painter.setPen(color);
  // Cut to the width left after the symbol, so the ellipsis stays inside the right padding.
  painter.drawText(content, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   metrics.elidedText(text, Qt::ElideRight, content.width()));
  painter.restore();
}

}  // namespace orvane
