/*
 * Wraps child items into lines and applies the result as a Qt layout. The size hint, the height
 * for a width and the final placement all run the same arrangement over the same item sizes, so
 * the height promised for a width matches the lines placed at that width. Positions are relative
 * to the layout's corner and are shifted only when applied.
 */
#include "ui/prompter/prompter_flow_layout.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace orvane {

PrompterFlowLayout::Arrangement PrompterFlowLayout::arrange(const QList<QSizeF>& sizes,
                                                            double spacing, double maxWidth) {
  Arrangement arrangement;
  double x = 0;
  double y = 0;
  double lineHeight = 0;
  double maxRight = 0;
  for (const QSizeF& size : sizes) {
    // With a gap of 8 and a limit of 108, a second child 50 wide ends at 58 + 50 = 108 and stays,
    // while a third would end at 166 and wraps. Without the `x > 0` test, a child too wide for the
    // row would leave an empty line above it.
    if (x > 0 && x + size.width() > maxWidth) {
      y += lineHeight + spacing;
      lineHeight = 0;
      x = 0;
    }
    arrangement.positions.append(QPointF(x, y));
    lineHeight = std::max(lineHeight, size.height());
    x += size.width() + spacing;
    // `x` already includes the gap after this child, which is not part of the line's width.
    maxRight = std::max(maxRight, x - spacing);
  }
  const double width = std::isfinite(maxWidth) ? std::min(maxWidth, maxRight) : maxRight;
  // `y` is the top of the last line, so that line's height is still to be added.
  arrangement.size = QSizeF(width, y + lineHeight);
  return arrangement;
}

PrompterFlowLayout::PrompterFlowLayout(double spacing, QWidget* parent)
    : QLayout(parent), spacing_(spacing) {
  // Placement starts at the corner of the given rectangle and takes no margins into account, so
  // they are kept at zero.
  setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, but deleting a widget's item leaves the widget to its parent.
PrompterFlowLayout::~PrompterFlowLayout() {
  while (!items_.isEmpty()) delete items_.takeLast();
}

void PrompterFlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

// Qt walks a layout until it gets null, so an index past the end must be answered, not asserted.
QLayoutItem* PrompterFlowLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

// Ownership of the item passes to the caller.
QLayoutItem* PrompterFlowLayout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

// Each item gets an entry, empty ones included, so index i means the same child in `items_`, the
// sizes and the positions.
QList<QSizeF> PrompterFlowLayout::itemSizes() const {
  QList<QSizeF> sizes;
  for (const QLayoutItem* item : items_) {
    sizes.append(item->isEmpty() ? QSizeF() : QSizeF(item->sizeHint()));
  }
  return sizes;
}

QSize PrompterFlowLayout::sizeHint() const {
  // Without a width all children stand on one line.
  const QSizeF size = arrange(itemSizes(), spacing_).size;
  return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

QSize PrompterFlowLayout::minimumSize() const {
  // Any width will do: the children wrap, and a child wider than the row overflows it.
  return QSize(0, 0);
}

int PrompterFlowLayout::heightForWidth(int width) const {
  return int(std::ceil(arrange(itemSizes(), spacing_, width).size.height()));
}

void PrompterFlowLayout::setGeometry(const QRect& rect) {
  // The base class stores the rectangle that `geometry()` returns.
  QLayout::setGeometry(rect);
  const QList<QSizeF> sizes = itemSizes();
  const Arrangement arrangement = arrange(sizes, spacing_, rect.width());
  for (qsizetype i = 0; i < items_.size(); ++i) {
    const QPointF at = arrangement.positions.at(i);
    items_.at(i)->setGeometry(
        QRect(QPoint(rect.x() + int(at.x()), rect.y() + int(at.y())), sizes.at(i).toSize()));
  }
}

}  // namespace orvane
