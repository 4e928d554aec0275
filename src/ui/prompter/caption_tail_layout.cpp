/*
 * Stacks caption rows so that the newest stays in view at the bottom and older ones drop out at
 * the top when room runs out. CaptionTailLayout holds the arithmetic and works on plain heights:
 * one method gives the box's height, another counts the rows that fit, and place() turns both rows
 * and bounds into positions. CaptionTailBoxLayout measures its widgets, asks for those placements
 * and applies them, sliding rows from earlier positions while a transition runs. Row order matters
 * throughout: the last entry is the newest.
 */
#include "ui/prompter/caption_tail_layout.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace orvane {

// A cap takes precedence over a fixed height as the limit. Rows of 20 and 30 with spacing 4 ask
// for 54 when nothing limits them, and for 40 under a cap of 40. A proposal of 25 under that cap
// gives 25, which the newest row raises to 30 unless newestFloor allows less.
double CaptionTailLayout::heightThatFits(const QList<double>& heights,
                                         std::optional<double> proposedHeight) const {
  const bool unbounded = !proposedHeight || !std::isfinite(*proposedHeight);
  const std::optional<double> limit = cap ? cap : height;
  double base = 0;
  if (limit) {
    base = std::min(unbounded ? *limit : *proposedHeight, *limit);
  } else if (unbounded) {
    base = std::accumulate(heights.begin(), heights.end(), 0.0);
    if (!heights.isEmpty()) base += double(heights.size() - 1) * spacing;
  } else {
    base = *proposedHeight;
  }
  const double newest = heights.isEmpty() ? 0 : heights.last();
  const double floor = newestFloor ? std::min(*newestFloor, newest) : newest;
  const double result = std::max({base, floor, least.value_or(0.0)});
  // Comparisons with NaN are false, so the max below could let it through, and the callers convert
  // the result to int.
  if (std::isnan(result)) return 0;
  return std::max(result, 0.0);
}

// The newest row counts even when it is taller than the box. With heights 30, 20, 20, spacing 4
// and a box of 50, the total goes 20, then 44, and 78 is too much, so two rows fit. No rows give
// 0.
int CaptionTailLayout::fitCount(const QList<double>& heights, double boxHeight) const {
  const qsizetype n = heights.size();
  if (n <= 1) return int(n);
  int fit = 1;
  double total = heights.last();
  for (qsizetype i = n - 2; i >= 0; --i) {
    const double next = total + heights.at(i) + spacing;
    if (next > boxHeight + kFitSlack) break;
    total = next;
    ++fit;
  }
  return fit;
}

QList<CaptionTailLayout::Placement> CaptionTailLayout::place(const QRectF& bounds,
                                                             const QList<Row>& rows) const {
  const qsizetype n = rows.size();
  QList<Placement> out(n);
  if (n == 0) return out;
  QList<double> h;
  h.reserve(n);
  for (const Row& row : rows) h.append(row.height);
  const double boxHeight = bounds.height();
  const double newest = h.last();
  const qsizetype fit = fitCount(h, boxHeight);
  const qsizetype hidden = n - fit;
  double fitting = double(fit - 1) * spacing;
  for (qsizetype i = hidden; i < n; ++i) fitting += h.at(i);
  // Top alignment applies only when no row is hidden. Otherwise the last row ends at the bottom
  // edge, and an oversized one can begin above the box.
  const double startY = (hidden == 0 && topWhenFits) ? bounds.top() : bounds.bottom() - fitting;

  // Keep-held: an older row within its hold stays while the newest is still open.
  if (rows.last().open && newestFloor && n >= 2) {
    const double floor = std::min(*newestFloor, newest);
    qsizetype i = 0;
    while (i < n && !rows.at(i).held) ++i;
    while (i < n && i < hidden) {
      // Room for the held row, all rows after it and at least the newest row's floor. Take heights
      // 30, 20, 40, spacing 4, a box of 70 and a floor of 10: normally row 0 is hidden, but 8 + 10
      // + 30 + 20 = 68 fits, so it stays.
      double need = double(n - 1 - i) * spacing + floor;
      for (qsizetype j = i; j <= n - 2; ++j) need += h.at(j);
      if (boxHeight + kFitSlack >= need) {
        for (qsizetype j = 0; j < i; ++j) out[j] = {kHiddenY, h.at(j), true};
        double y = bounds.top();
        for (qsizetype j = i; j <= n - 2; ++j) {
          out[j] = {y, h.at(j), false};
          y += h.at(j) + spacing;
        }
        // The newest row gets what remains, 70 − 58 = 12 in that example, and still ends at the
        // bottom edge. The max covers a remainder made slightly negative by the slack.
        const double rest = std::max(bounds.bottom() - y, 0.0);
        out[n - 1] = {bounds.bottom() - rest, rest, false};
        return out;
      }
      // A later held row needs less room, so it is tried next; the search ends before the newest
      // row.
      qsizetype next = i + 1;
      while (next < n - 1 && !rows.at(next).held) ++next;
      if (next >= n - 1) break;
      i = next;
    }
  }

  // Oversized newest: it alone takes the box.
  if (newestFloor && newest > boxHeight + kFitSlack) {
    for (qsizetype j = 0; j < n - 1; ++j) out[j] = {kHiddenY, 0, true};
    // The floor wins over a box that is smaller still, so the row may then reach past the bottom
    // edge.
    out[n - 1] = {bounds.top(), std::max(boxHeight, std::min(*newestFloor, newest)), false};
    return out;
  }

  double y = startY;
  for (qsizetype i = 0; i < n; ++i) {
    if (i < hidden) {
      out[i] = {kHiddenY, h.at(i), true};
    } else {
      out[i] = {y, h.at(i), false};
      y += h.at(i) + spacing;
    }
  }
  return out;
}

// --- the Qt layout ---

CaptionTailBoxLayout::CaptionTailBoxLayout(QWidget* parent) : QLayout(parent) {
  setContentsMargins(0, 0, 0, 0);
}

CaptionTailBoxLayout::~CaptionTailBoxLayout() {
  // Deletes the layout items only; the row widgets belong to their parent widget.
  for (const Entry& entry : entries_) delete entry.item;
}

void CaptionTailBoxLayout::setArrangement(const CaptionTailLayout& arrangement) {
  arrangement_ = arrangement;
  invalidate();
}

void CaptionTailBoxLayout::addRow(QWidget* row, bool held, bool open) {
  // Gives the row to the layout's parent widget, which addWidget() would otherwise do; that route
  // ends in addItem(), which cannot carry the two flags.
  addChildWidget(row);
  entries_.append({new QWidgetItem(row), held, open});
  invalidate();
}

// Start rectangles match rows by index, and a row without one goes straight to its target. Nothing
// moves until the next setProgress() or geometry pass.
void CaptionTailBoxLayout::setTransition(QList<std::optional<QRect>> from) {
  from_ = std::move(from);
}

void CaptionTailBoxLayout::setProgress(double progress) {
  progress_ = std::clamp(progress, 0.0, 1.0);
  if (progress_ >= 1) from_.clear();
  // Runs the placement again in the current rectangle, so each animation step moves the rows at
  // once.
  setGeometry(geometry());
}

void CaptionTailBoxLayout::addItem(QLayoutItem* item) {
  entries_.append({item, false, false});
  invalidate();
}

QLayoutItem* CaptionTailBoxLayout::itemAt(int index) const {
  return index >= 0 && index < entries_.size() ? entries_.at(index).item : nullptr;
}

// Ownership of the item passes to the caller, as QLayout requires.
QLayoutItem* CaptionTailBoxLayout::takeAt(int index) {
  if (index < 0 || index >= entries_.size()) return nullptr;
  QLayoutItem* item = entries_.takeAt(index).item;
  invalidate();
  return item;
}

int CaptionTailBoxLayout::count() const { return int(entries_.size()); }

QList<double> CaptionTailBoxLayout::heights(int width) const {
  QList<double> out;
  out.reserve(entries_.size());
  for (const Entry& entry : entries_) {
    QLayoutItem* item = entry.item;
    out.append(item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height());
  }
  return out;
}

QList<CaptionTailLayout::Row> CaptionTailBoxLayout::rows(int width) const {
  const QList<double> h = heights(width);
  QList<CaptionTailLayout::Row> out;
  for (qsizetype i = 0; i < entries_.size(); ++i) {
    out.append({h.at(i), entries_.at(i).held, entries_.at(i).open});
  }
  return out;
}

QSize CaptionTailBoxLayout::sizeHint() const {
  int width = 0;
  for (const Entry& entry : entries_) width = std::max(width, entry.item->sizeHint().width());
  return {width, heightForWidth(width)};
}

QSize CaptionTailBoxLayout::minimumSize() const { return {0, minimumHeightForWidth(0)}; }

int CaptionTailBoxLayout::heightForWidth(int width) const {
  return int(std::ceil(arrangement_.heightThatFits(heights(width), std::nullopt)));
}

int CaptionTailBoxLayout::minimumHeightForWidth(int width) const {
  // A box given less than its ideal height still keeps the newest row's floor.
  const QList<double> h = heights(width);
  const double newest = h.isEmpty() ? 0 : h.last();
  const double floor =
      arrangement_.newestFloor ? std::min(*arrangement_.newestFloor, newest) : newest;
  const std::optional<double> limit = arrangement_.cap ? arrangement_.cap : arrangement_.height;
  const double least = arrangement_.least.value_or(0.0);
  // With a cap or fixed height the minimum is that limit itself; without one the box may shrink to
  // the newest row's floor.
  if (limit) return int(std::ceil(std::max({*limit, floor, least})));
  return int(std::ceil(std::max(floor, least)));
}

void CaptionTailBoxLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const QList<CaptionTailLayout::Row> measured = rows(rect.width());
  placements_ = arrangement_.place(QRectF(rect), measured);
  for (qsizetype i = 0; i < entries_.size(); ++i) {
    const CaptionTailLayout::Placement& placement = placements_.at(i);
    // The height is rounded up so that a fractional row does not lose its last pixel line.
    QRect target(rect.left(), int(std::lround(placement.y)), rect.width(),
                 int(std::ceil(placement.height)));
    // Only the vertical position is blended; width and height take their final values at once.
    // From 100 to 40 at progress 0.25 the top is 100 − 15 = 85. Hidden rows skip this and jump to
    // their place out of sight.
    if (!placement.hidden && progress_ < 1 && i < from_.size() && from_.at(i)) {
      const QRect& start = *from_.at(i);
      const auto mix = [&](int a, int b) { return int(std::lround(a + (b - a) * progress_)); };
      target.moveTop(mix(start.top(), target.top()));
    }
    // Straight to the widget: a layout item keeps its widget inside the parent, and rows stick
    // out above the box or hide far above it on purpose.
    if (QWidget* widget = entries_.at(i).item->widget()) {
      widget->setGeometry(target);
    } else {
      entries_.at(i).item->setGeometry(target);
    }
  }
}

}  // namespace orvane
