/*
 * Turns a rectangle and two radii into a panel outline. effectiveIn() cuts the radii to fit and
 * path() draws with the result, while interpolate() blends the radii as asked for, before any cut.
 */
#include "ui/design/notch_shape.h"

#include <algorithm>

namespace orvane {

NotchShape::Effective NotchShape::effectiveIn(const QRectF& rect) const {
  const double w = rect.width();
  const double h = rect.height();
  Effective result;
  // The ear is settled first because the other two depend on it. For 40 x 60 with radii 12 and 24:
  // ear min(30, 10, 12) = 10, half body (40 - 20) / 2 = 10, bottom min(50, 10, 24) = 10.
  result.ear = std::max(0.0, std::min(h * 0.5, std::min(w * 0.25, earRadius)));
  result.halfBody = (w - 2 * result.ear) * 0.5;
  result.bottom =
      std::max(0.0, std::min({std::max(h - result.ear, 0.0), result.halfBody, bottomRadius}));
  return result;
}

QPainterPath NotchShape::path(const QRectF& rect) const {
  const auto [e, half, b] = effectiveIn(rect);
  (void)half;
  const double minX = rect.left();
  const double maxX = rect.right();
  const double minY = rect.top();
  const double maxY = rect.bottom();
  QPainterPath path;
  path.moveTo(minX, minY);
  path.quadTo(minX + e, minY, minX + e, minY + e);
  path.lineTo(minX + e, maxY - b);
  path.quadTo(minX + e, maxY, minX + e + b, maxY);
  path.lineTo(maxX - e - b, maxY);
  path.quadTo(maxX - e, maxY, maxX - e, maxY - b);
  path.lineTo(maxX - e, minY + e);
  path.quadTo(maxX - e, minY, maxX, minY);
  path.closeSubpath();
  return path;
}

NotchShape NotchShape::interpolate(const NotchShape& from, const NotchShape& to, double fraction) {
  return {from.earRadius + (to.earRadius - from.earRadius) * fraction,
          from.bottomRadius + (to.bottomRadius - from.bottomRadius) * fraction};
}

}  // namespace orvane
