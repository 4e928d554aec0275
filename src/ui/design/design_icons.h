#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

// The icon table: the symbol names the views use, each drawn from one of our own SVGs and
// tinted when painted.
struct DesignIcons {
  // Every known symbol name, in table order.
  static const QStringList& names();
  // The resource of `symbolName`; none for a name not in the table.
  static std::optional<QString> resourcePath(const QString& symbolName);
  // The symbol in `tint` on a transparent image of `size` device pixels, scaled to fit with its
  // aspect kept; a null image for an unknown name or an empty size.
  static QImage render(const QString& symbolName, QSize size, const QColor& tint);
  // Paints the symbol into `rect`; false (and nothing painted) for an unknown name.
  static bool paint(QPainter& painter, const QRectF& rect, const QString& symbolName,
                    const QColor& tint);
};

}  // namespace orvane
