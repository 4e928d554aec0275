/*
 * Paints rounded card frames and sizes and places child widgets by hand, without a QLayout. The
 * chip row and the grid both report a height that depends on their width, so a surrounding layout
 * asks heightForWidth first and resizeEvent then sets the children's geometry. In each of them the
 * measuring and the placing must follow the same rule, or the height granted will not match what
 * is drawn. The row shares fitsInRow for this, the grid runs one routine in two modes.
 */
#include "ui/briefing/briefing_view_kit.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>

#include "platform/desktop/desktop_appearance.h"

namespace orvane {

namespace {
constexpr int kChipPaddingX = 14;
constexpr int kChipPaddingY = 7;

// A cell with wrapping content needs its height at the real column width; the height in its
// sizeHint belongs to another width.
int preferredHeight(const QWidget* widget, int width) {
  if (widget->hasHeightForWidth()) return widget->heightForWidth(width);
  return widget->sizeHint().height();
}
}  // namespace

BriefingCardFrame::BriefingCardFrame(ColorToken fill, std::optional<ColorToken> stroke,
                                     double radius, const platform::DesktopAppearance& appearance,
                                     QWidget* parent)
    : QWidget(parent), fill_(fill), stroke_(stroke), radius_(radius), appearance_(appearance) {
  // Colours are resolved in paintEvent, so a repaint is enough when the appearance changes. The
  // appearance is held by reference and must outlive the frame.
  connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { update(); });
}

void BriefingCardFrame::setColors(ColorToken fill, std::optional<ColorToken> stroke) {
  if (fill == fill_ && stroke == stroke_) return;
  fill_ = fill;
  stroke_ = stroke;
  update();
}

void BriefingCardFrame::paintEvent(QPaintEvent*) {
  const ColorScheme scheme = colorSchemeOf(appearance_);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), radius_, radius_);
  painter.fillPath(shape, fill_.resolve(scheme));
  if (stroke_) {
    painter.setPen(QPen(stroke_->resolve(scheme), 1));
    painter.setBrush(Qt::NoBrush);
    // A 1-wide pen is centred on its path, so the half-unit inset keeps the whole stroke inside
    // the widget. The radius shrinks by the same half to keep the corners parallel to the fill.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_ - 0.5,
                            radius_ - 0.5);
  }
}

BriefingChip::BriefingChip(const QString& title, ColorToken tint, bool prominent,
                           const platform::DesktopAppearance& appearance, QWidget* parent)
    : BriefingPageButton(title, tint, prominent, kFont, QSize(kChipPaddingX, kChipPaddingY),
                         appearance, parent) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

BriefingChipRow::BriefingChipRow(QWidget* parent) : QWidget(parent) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// The row becomes the chip's parent and so its owner. setParent hides a widget, hence show().
// place() is called directly because a new chip need not change the row's size, and then no
// resizeEvent would come.
void BriefingChipRow::addChip(QWidget* chip) {
  chip->setParent(this);
  chips_.append(chip);
  chip->show();
  updateGeometry();
  place();
}

// Chips 100, 80 and 60 wide give 240 + 2 * 8 = 256. The empty check avoids a width of -8.
int BriefingChipRow::rowWidth() const {
  int total = 0;
  for (QWidget* chip : chips_) total += chip->sizeHint().width();
  if (!chips_.isEmpty()) total += kSpacing * (static_cast<int>(chips_.size()) - 1);
  return total;
}

bool BriefingChipRow::fitsInRow(int width) const { return rowWidth() <= width; }

QSize BriefingChipRow::sizeHint() const { return {rowWidth(), heightForWidth(rowWidth())}; }

QSize BriefingChipRow::minimumSizeHint() const {
  int widest = 0;
  for (QWidget* chip : chips_) widest = std::max(widest, chip->sizeHint().width());
  return {widest, heightForWidth(widest)};
}

// Three chips 30 high need 30 in a row, but 90 + 2 * 8 = 106 when stacked.
int BriefingChipRow::heightForWidth(int width) const {
  if (chips_.isEmpty()) return 0;
  if (fitsInRow(width)) {
    int tallest = 0;
    for (QWidget* chip : chips_) tallest = std::max(tallest, chip->sizeHint().height());
    return tallest;
  }
  int total = kSpacing * (static_cast<int>(chips_.size()) - 1);
  for (QWidget* chip : chips_) total += chip->sizeHint().height();
  return total;
}

void BriefingChipRow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void BriefingChipRow::place() {
  const bool row = fitsInRow(width());
  int tallest = 0;
  for (QWidget* chip : chips_) tallest = std::max(tallest, chip->sizeHint().height());
  int x = 0;
  int y = 0;
  for (QWidget* chip : chips_) {
    const QSize size = chip->sizeHint();
    if (row) {
      // Lower chips are centred on the tallest: 24 beside 30 starts at y = 3.
      chip->setGeometry(x, (tallest - size.height()) / 2, size.width(), size.height());
      x += size.width() + kSpacing;
    } else {
      chip->setGeometry(0, y, size.width(), size.height());
      y += size.height() + kSpacing;
    }
  }
}

BriefingAdaptiveGrid::BriefingAdaptiveGrid(int minColumn, int spacing, int minCell, QWidget* parent)
    : QWidget(parent), minColumn_(minColumn), spacing_(spacing), minCell_(minCell) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void BriefingAdaptiveGrid::addCell(QWidget* cell) {
  cell->setParent(this);
  cells_.append(cell);
  cell->show();
  updateGeometry();
}

int BriefingAdaptiveGrid::columnsFor(int width) const {
  // n columns need n * minColumn + (n - 1) * spacing, which solves to this division. With columns
  // of 200 and spacing 12, a width of 624 gives 636 / 212 = 3, and 623 gives 2. A narrower grid
  // still gets one column.
  return std::max(1, (width + spacing_) / (minColumn_ + spacing_));
}

QSize BriefingAdaptiveGrid::sizeHint() const { return {minColumn_, heightForWidth(minColumn_)}; }

// Lets a parent squeeze the grid below minColumn; the single column then shrinks with it.
QSize BriefingAdaptiveGrid::minimumSizeHint() const { return {0, 0}; }

int BriefingAdaptiveGrid::heightForWidth(int width) const { return layOut(width, false); }

void BriefingAdaptiveGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layOut(width(), true);
}

// Returns the total height for `width`; the children move only when `apply` is set, so
// heightForWidth can call this freely.
int BriefingAdaptiveGrid::layOut(int width, bool apply) const {
  if (cells_.isEmpty()) return 0;
  // Capped by the cell count, so that two cells share the full width rather than leave a third
  // column blank.
  const int columns = std::min<int>(columnsFor(width), static_cast<int>(cells_.size()));
  const int cellWidth = std::max(1, (width - spacing_ * (columns - 1)) / columns);
  // The grid is centred when its columns leave room.
  const int used = cellWidth * columns + spacing_ * (columns - 1);
  // Whole-number division can leave a few pixels: 626 wide with three columns and spacing 12 gives
  // cells of 200, 624 used and left = 1.
  const int left = std::max(0, (width - used) / 2);
  int y = 0;
  for (qsizetype start = 0; start < cells_.size(); start += columns) {
    int rowHeight = minCell_;
    const qsizetype end = std::min<qsizetype>(start + columns, cells_.size());
    for (qsizetype i = start; i < end; ++i) {
      rowHeight = std::max(rowHeight, preferredHeight(cells_[i], cellWidth));
    }
    if (apply) {
      for (qsizetype i = start; i < end; ++i) {
        const int column = static_cast<int>(i - start);
        cells_[i]->setGeometry(left + column * (cellWidth + spacing_), y, cellWidth, rowHeight);
      }
    }
    y += rowHeight + spacing_;
  }
  // Takes off the spacing added after the last row.
  return y - spacing_;
}

}  // namespace orvane
