#pragma once

#include <QString>
#include <algorithm>

namespace orvane::platform {

// A size in screen points.
struct Size {
  double width = 0;
  double height = 0;

  bool operator==(const Size&) const = default;
};

// A rectangle in global screen points with y growing upwards (the origin is the bottom-left
// corner of the primary screen): minY is the bottom edge, maxY the top edge.
struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double minX() const { return x; }
  double midX() const { return x + width / 2; }
  double maxX() const { return x + width; }
  double minY() const { return y; }
  double midY() const { return y + height / 2; }
  double maxY() const { return y + height; }
  Size size() const { return {width, height}; }

  // All four numbers are finite.
  bool isFinite() const;

  // Area of the overlap with `other`; 0 when they do not overlap (touching edges included).
  double intersectionArea(const Rect& other) const {
    const double w = std::min(maxX(), other.maxX()) - std::max(minX(), other.minX());
    const double h = std::min(maxY(), other.maxY()) - std::max(minY(), other.minY());
    return (w > 0 && h > 0) ? w * h : 0;
  }

  bool operator==(const Rect&) const = default;
};

// The text form of a rectangle, origin pair and size pair in braces: "{{10, 20.5}, {640, 480}}".
// Numbers are written in their shortest exact form.
QString rectToString(const Rect& rect);

// Reads rectToString's form (blanks around the numbers allowed). Anything else, a number that
// does not parse or one beyond the range of a double gives the zero rectangle.
Rect rectFromString(const QString& text);

}  // namespace orvane::platform
