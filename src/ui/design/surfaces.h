#pragma once

#include <QMarginsF>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

#include "ui/design/design_color.h"

namespace orvane {

// What a surface or control paints: a fill and a 1-pt outline drawn inside the shape's edge.
struct SurfaceLook {
  std::optional<ColorToken> fill;
  std::optional<ColorToken> outline;
  double cornerRadius = 0;

  friend bool operator==(const SurfaceLook&, const SurfaceLook&) = default;
};

inline constexpr double kRaisedRadius = 14;
inline constexpr double kConsoleRadius = 16;
inline constexpr double kStageBlockRadius = 14;
inline constexpr double kStageBlockPadding = 16;
inline constexpr double kInteractiveRadius = 10;

// A selected surface keeps its selected look while hovered; a plain one shows its hover.
SurfaceLook interactiveSurfaceLook(bool isSelected, bool isHovering, const ColorToken& tint);
// Live or not, a stage block keeps its padding, so its content never moves.
QMarginsF stageBlockPadding(bool isLive);
// Only a live stage block paints: fill, 1-pt outline and the accent bar.
SurfaceLook stageBlockLook(bool isLive);
// The accent bar of a live block: 3 wide at the leading edge, 12 short of top and bottom.
QRectF stageBlockBar(const QRectF& block);

// The ring of a focused control lies outside it: radius + 2, a 2-pt line centred 2 pt out.
struct FocusRingGeometry {
  QRectF centreLine;
  double radius = 0;
  double width = 2;
};
FocusRingGeometry focusRingGeometry(const QRectF& content, double cornerRadius);

// Paint helpers of the shared surfaces, in the scheme given.
void paintRoundedSurface(QPainter& painter, const QRectF& rect, const SurfaceLook& look,
                         ColorScheme scheme, double opacity = 1.0);
void paintRaisedSurface(QPainter& painter, const QRectF& rect, ColorScheme scheme);
// The console surface's soft shadow reaches 12 pt beyond `rect` and 4 pt lower.
void paintConsoleSurface(QPainter& painter, const QRectF& rect, ColorScheme scheme);
void paintStageBlock(QPainter& painter, const QRectF& rect, bool isLive, ColorScheme scheme);
// `hoverAmount` in 0…1 fades the hover look in and out; the selected look is never faded.
void paintInteractiveSurface(QPainter& painter, const QRectF& rect, bool isSelected,
                             double hoverAmount, const ColorToken& tint, ColorScheme scheme);
void paintFocusRing(QPainter& painter, const QRectF& content, double cornerRadius,
                    ColorScheme scheme);

}  // namespace orvane
