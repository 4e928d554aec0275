#pragma once

#include <QPainterPath>
#include <QRectF>

namespace orvane {

// The outline of every panel hanging from the notch: the full-width top edge, two concave ears
// curving down into a narrower body, and two rounded bottom corners, all quadratic curves. A
// radius larger than the rectangle allows is cut back, never mirrored.
struct NotchShape {
  double earRadius = 0;
  double bottomRadius = 0;

  // The radii the outline really uses in `rect`.
  struct Effective {
    double ear = 0;
    double halfBody = 0;
    double bottom = 0;
  };
  Effective effectiveIn(const QRectF& rect) const;
  QPainterPath path(const QRectF& rect) const;

  // Both radii move together while the form animates.
  static NotchShape interpolate(const NotchShape& from, const NotchShape& to, double fraction);

  friend bool operator==(const NotchShape&, const NotchShape&) = default;
};

}  // namespace orvane
