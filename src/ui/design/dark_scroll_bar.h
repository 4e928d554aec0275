#pragma once

#include <QString>

#include "ui/design/design_color.h"

class QAbstractScrollArea;

namespace orvane {
namespace platform {
class DesktopAppearance;
}

// The scroll bar of the always-dark panels: a thin handle in the panel's own muted text colour on
// no track, where the desktop style would draw its light bar.
struct DarkScrollBar {
  static constexpr int kThickness = 6;
  static constexpr int kHandleRadius = 3;
  static constexpr int kMinimumHandleLength = 24;
  static constexpr ColorToken handle = NotchColor::textTertiary.withOpacity(0.45);
  static constexpr ColorToken handleHover = NotchColor::textSecondary.withOpacity(0.7);

  // On the views that follow the desktop, the same thin bar in that scheme's muted text colour.
  static constexpr ColorToken adaptiveHandle = DesignColor::textTertiary.withOpacity(0.45);
  static constexpr ColorToken adaptiveHandleHover = DesignColor::textSecondary.withOpacity(0.7);

  static QString styleSheet();
  static QString styleSheet(ColorScheme scheme);
  // Gives both of the area's bars the dark look; a bar set on the area later needs another call.
  static void apply(QAbstractScrollArea& area);
  // Gives both bars the thin look of the appearance's scheme, now and whenever it changes.
  static void follow(QAbstractScrollArea& area, const platform::DesktopAppearance& appearance);
};

}  // namespace orvane
