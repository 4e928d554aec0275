/*
 * Chooses and paints the looks of the shared surfaces, stage blocks and focus rings. Plain
 * functions pick colour tokens and radii or compute rectangles, and the paint functions resolve
 * the tokens for the given scheme and draw. Filled and outlined shapes mostly go through
 * paintRoundedSurface(). Functions that change the painter's state do so between save() and
 * restore(), so the caller's pen, brush and clip survive. Later parts cover earlier ones, so the
 * order of drawing matters.
 */
#include "ui/design/surfaces.h"

#include <QPainterPath>
#include <algorithm>

namespace orvane {
namespace {

constexpr double kOutline = 1;
constexpr double kStageBarWidth = 3;
constexpr double kStageBarInset = 12;
constexpr double kStageBarRadius = 1.5;

// Limits the radius to half the shorter side and never below 0, so small or empty rects still give
// a valid shape. A radius of 14 on a rect 20 high becomes 10.
QPainterPath roundedPath(const QRectF& rect, double radius) {
  QPainterPath path;
  const double r = std::min({radius, rect.width() / 2, rect.height() / 2});
  path.addRoundedRect(rect, std::max(r, 0.0), std::max(r, 0.0));
  return path;
}

QColor faded(const ColorToken& color, ColorScheme scheme, double opacity) {
  QColor resolved = color.resolve(scheme);
  resolved.setAlphaF(static_cast<float>(resolved.alphaF() * opacity));
  return resolved;
}

}  // namespace

// `tint` colours only the outline of a selected surface; the selected fill and the hover look do
// not depend on it.
SurfaceLook interactiveSurfaceLook(bool isSelected, bool isHovering, const ColorToken& tint) {
  if (isSelected) return {DesignColor::accentTint, tint, kInteractiveRadius};
  if (isHovering) return {DesignColor::hover, DesignColor::borderStrong, kInteractiveRadius};
  return {std::nullopt, std::nullopt, kInteractiveRadius};
}

QMarginsF stageBlockPadding(bool) {
  return {kStageBlockPadding, kStageBlockPadding, kStageBlockPadding, kStageBlockPadding};
}

SurfaceLook stageBlockLook(bool isLive) {
  if (!isLive) return {std::nullopt, std::nullopt, kStageBlockRadius};
  return {DesignColor::surface, DesignColor::border, kStageBlockRadius};
}

// The height stops at 0 for short blocks: 100 high leaves 76, while 20 high would give -4.
QRectF stageBlockBar(const QRectF& block) {
  return {block.left(), block.top() + kStageBarInset, kStageBarWidth,
          std::max(0.0, block.height() - 2 * kStageBarInset)};
}

// A 2-pt line centred 2 pt out covers the band from 1 to 3 pt outside the content, which leaves a
// 1-pt gap. Adding the same 2 to the radius keeps the corners parallel: a circle 36 wide with
// radius 18 gets one 40 wide with radius 20.
FocusRingGeometry focusRingGeometry(const QRectF& content, double cornerRadius) {
  return {content.adjusted(-2, -2, 2, 2), cornerRadius + 2, 2};
}

void paintRoundedSurface(QPainter& painter, const QRectF& rect, const SurfaceLook& look,
                         ColorScheme scheme, double opacity) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (look.fill) {
    painter.fillPath(roundedPath(rect, look.cornerRadius), faded(*look.fill, scheme, opacity));
  }
  if (look.outline) {
    // A pen is centred on its path, so moving the path in by half the width keeps the whole line
    // inside `rect`. The radius shrinks by the same half to follow the outer corner.
    const double half = kOutline / 2;
    painter.setPen(QPen(faded(*look.outline, scheme, opacity), kOutline));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(
        roundedPath(rect.adjusted(half, half, -half, -half), look.cornerRadius - half));
  }
  painter.restore();
}

void paintRaisedSurface(QPainter& painter, const QRectF& rect, ColorScheme scheme) {
  paintRoundedSurface(painter, rect, {DesignColor::surface, DesignColor::border, kRaisedRadius},
                      scheme);
}

void paintConsoleSurface(QPainter& painter, const QRectF& rect, ColorScheme scheme) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // A 12-pt blur approximated by rings of falling opacity, 4 pt down.
  constexpr int kBlur = 12;
  const QColor shadowColor = DesignColor::shadow.resolve(scheme);
  // Goes from the largest ring to the smallest. Each is a filled shape, so they overlap and the
  // shadow darkens towards the surface.
  for (int i = kBlur; i >= 1; --i) {
    QColor ring = shadowColor;
    const double weight = 1.0 - static_cast<double>(i) / (kBlur + 1);
    // Sets the alpha outright, so the token supplies only the hue. It runs from about 0.0002 at i
    // = 12 to about 0.023 at i = 1.
    ring.setAlphaF(static_cast<float>(0.08 * weight * weight / 3));
    painter.fillPath(
        roundedPath(rect.translated(0, 4).adjusted(-i / 2.0, -i / 2.0, i / 2.0, i / 2.0),
                    kConsoleRadius + i / 2.0),
        ring);
  }
  painter.restore();
  // Painted after the shadow, to cover the part of it that lies under the surface.
  paintRoundedSurface(painter, rect,
                      {DesignColor::surface, DesignColor::borderStrong, kConsoleRadius}, scheme);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The clip makes the straight 1-pt highlight follow the rounded top corners instead of sticking
  // out of them.
  painter.setClipPath(roundedPath(rect, kConsoleRadius));
  painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), 1),
                   DesignColor::highlight.withOpacity(0.08).resolve(scheme));
  painter.restore();
}

void paintStageBlock(QPainter& painter, const QRectF& rect, bool isLive, ColorScheme scheme) {
  if (!isLive) return;
  const SurfaceLook look = stageBlockLook(true);
  // Fill and outline are painted in separate calls so that the bar goes between them: over the
  // fill, but under the outline it meets at the left edge.
  paintRoundedSurface(painter, rect, {look.fill, std::nullopt, look.cornerRadius}, scheme);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(roundedPath(stageBlockBar(rect), kStageBarRadius),
                   DesignColor::accent.resolve(scheme));
  painter.restore();
  paintRoundedSurface(painter, rect, {std::nullopt, look.outline, look.cornerRadius}, scheme);
}

void paintInteractiveSurface(QPainter& painter, const QRectF& rect, bool isSelected,
                             double hoverAmount, const ColorToken& tint, ColorScheme scheme) {
  if (isSelected) {
    paintRoundedSurface(painter, rect, interactiveSurfaceLook(true, true, tint), scheme);
    return;
  }
  // Without any hover nothing is painted. Amounts above 1 are capped below, since faded()
  // multiplies the alpha by them.
  if (hoverAmount <= 0) return;
  paintRoundedSurface(painter, rect, interactiveSurfaceLook(false, true, tint), scheme,
                      std::min(hoverAmount, 1.0));
}

void paintFocusRing(QPainter& painter, const QRectF& content, double cornerRadius,
                    ColorScheme scheme) {
  const FocusRingGeometry ring = focusRingGeometry(content, cornerRadius);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(DesignColor::accent.resolve(scheme), ring.width));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(roundedPath(ring.centreLine, ring.radius));
  painter.restore();
}

}  // namespace orvane
