/*
 * Turns an answer's text into placed units and paints them. The build step parses the text into
 * groups, cuts each group into unbreakable units, takes their widths from the cache and lets the
 * flow layout set them in rows; painting then draws the stored frames. The stored layout is
 * renewed when the content or the size changes, while the height and size hints build temporary
 * ones. They all share one width cache, so repeated layouts cost lookups instead of font
 * measuring.
 */
#include "ui/design/ruby_answer_view.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "foundation/text.h"
#include "model/notch_answer_highlight.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"

namespace orvane {
namespace {

// The ratios are fractions of the answer's font size; the minimum spacing and the wrap tolerance
// are absolute lengths.
constexpr double kRowSpacingRatio = 0.12;
constexpr double kGroupSpacingRatio = 0.28;
constexpr double kMinGroupSpacing = 4;
constexpr double kRubyRowRatio = 0.54;
constexpr double kRubyFontRatio = 0.42;
constexpr double kWrapTolerance = 0.5;

bool isAsciiAlphanumeric(const QString& character) {
  // A letter followed by a separate combining mark has size 2 and is refused, so it does not
  // continue an ASCII word.
  if (character.size() != 1) return false;
  const char16_t c = character[0].unicode();
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Half-open: `end` is the first offset after the run.
struct Range {
  qsizetype start = 0;
  qsizetype end = 0;
};

}  // namespace

bool isNoLineStartCharacter(const QString& character) {
  static const QStringList characters = RubyText::characters(
      QStringLiteral("、。，．」』）)！？!?…ーぁぃぅぇぉっゃゅょァィゥェォッャュョ,.:;"));
  return characters.contains(character);
}

// A segment with a reading becomes one unit whatever its length; plain text is cut by character,
// with some characters joined to the unit before. 今日は。 gives 今, 日 and は。.
QList<RubyUnit> rubyUnits(const RubyText::Group& group, const std::optional<QString>& company) {
  // The highlighter works on the plain text; its runs map back by character offsets.
  QList<Range> ranges;
  qsizetype at = 0;
  for (const NotchAnswerHighlight::Segment& s :
       NotchAnswerHighlight::segments(group.plainText(), company)) {
    // Offsets count graphemes here and in the loop below. Counting UTF-16 units in either place
    // would shift the emphasis after a character made of several units.
    const qsizetype length = text::graphemeCount(s.text);
    if (s.emphasized) ranges.append({at, at + length});
    at += length;
  }
  const auto emphasizedAt = [&ranges](qsizetype offset) {
    return std::ranges::any_of(
        ranges, [offset](const Range& r) { return offset >= r.start && offset < r.end; });
  };

  QList<RubyUnit> units;
  qsizetype offset = 0;
  for (const RubyText::Segment& segment : group.segments) {
    if (segment.ruby) {
      units.append({int(units.size()), segment.base, segment.ruby, emphasizedAt(offset)});
      offset += text::graphemeCount(segment.base);
      continue;
    }
    for (const QString& c : RubyText::characters(segment.base)) {
      // Nothing joins a unit that has a reading, so in 漢字(かんじ)。 the full stop stays a unit of its
      // own.
      if (!units.isEmpty() && !units.last().ruby) {
        RubyUnit& last = units.last();
        const bool clings =
            isNoLineStartCharacter(c) ||
            (isAsciiAlphanumeric(c) && isAsciiAlphanumeric(text::graphemeSuffix(last.base, 1)));
        if (clings) {
          // The unit keeps the emphasis of its first character; characters that join later do not
          // change it.
          last.base += c;
          ++offset;
          continue;
        }
      }
      units.append({int(units.size()), c, std::nullopt, emphasizedAt(offset)});
      ++offset;
    }
  }
  return units;
}

RubyFlowLayout::Arrangement RubyFlowLayout::arrange(const QList<QSizeF>& sizes,
                                                    double width) const {
  Arrangement out;
  double x = 0;
  double y = 0;
  double rowHeight = 0;
  double maxX = 0;
  for (const QSizeF& size : sizes) {
    // Only a row that already has width can wrap, so an oversized child gets no empty row above
    // it. With width 20, children 30 and 5 wide go to x = 0 on the first and the second row.
    if (x > 0 && x + size.width() > width + kWrapTolerance) {
      y += rowHeight + rowSpacing;
      x = 0;
      rowHeight = 0;
    }
    out.positions.append({x, y});
    rowHeight = std::max(rowHeight, size.height());
    x += size.width();
    maxX = std::max(maxX, x);
  }
  // The reported width is capped at the limit even when a child overshoots it: children 10 and
  // 10.5 wide in 20 share a row and report 20, not 20.5.
  out.size = {std::isfinite(width) ? std::min(width, maxX) : maxX, y + rowHeight};
  return out;
}

TextWidthCache::TextWidthCache(Measure measure) : measure_(std::move(measure)) {
  // An empty function is replaced here, so width() can call measure_ without a check.
  if (!measure_) {
    measure_ = [](const QString& text, const QFont& font) {
      return QFontMetricsF(font).horizontalAdvance(text);
    };
  }
}

double TextWidthCache::width(const QString& text, const QFont& font) {
  // The null character keeps the end of the font's key apart from the start of the text, so two
  // different pairs do not run together into one key.
  const QString key = font.key() + QChar(0) + text;
  if (const auto found = widths_.constFind(key); found != widths_.cend()) return *found;
  ++measurements_;
  const double measured = measure_(text, font);
  widths_.insert(key, measured);
  return measured;
}

QFont RubyAnswerLayout::baseFont(double fontSize) {
  return FontToken{fontSize, QFont::Bold}.font();
}

QFont RubyAnswerLayout::rubyFont(double fontSize) {
  return FontToken{fontSize * kRubyFontRatio, QFont::Medium}.font();
}

double RubyAnswerLayout::groupSpacing(double fontSize) {
  return std::max(fontSize * kGroupSpacingRatio, kMinGroupSpacing);
}

// Works in two passes, because one reading anywhere makes every row of the answer taller. The
// first pass settles that and collects the label; the second places the groups below each other.
RubyAnswerLayout RubyAnswerLayout::build(const RubyAnswerContent& content, double width,
                                         TextWidthCache& widths) {
  RubyAnswerLayout out;
  const QList<RubyText::Group> groups = RubyText::parse(content.text, content.streaming);
  for (const RubyText::Group& group : groups) {
    out.accessibleLabel += group.plainText();
    for (const RubyText::Segment& s : group.segments) out.reservesRuby |= s.ruby.has_value();
  }

  const QFont base = baseFont(content.fontSize);
  const QFont ruby = rubyFont(content.fontSize);
  const double baseHeight = QFontMetricsF(base).height();
  // At font size 20 a reading row adds 10.8 to each unit's height.
  const double rubyRow = out.reservesRuby ? content.fontSize * kRubyRowRatio : 0;
  const RubyFlowLayout flow{content.fontSize * kRowSpacingRatio};

  double y = 0;
  double maxWidth = 0;
  for (const RubyText::Group& group : groups) {
    const QList<RubyUnit> units = rubyUnits(group, content.company);
    QList<QSizeF> sizes;
    sizes.reserve(units.size());
    for (const RubyUnit& unit : units) {
      double w = widths.width(unit.base, base);
      if (out.reservesRuby) {
        // The wider of base and reading decides: a base of 10 under a reading of 16 takes 16.
        // Units without a reading are measured with a blank in its place.
        w = std::max(w, widths.width(unit.ruby.value_or(QStringLiteral(" ")), ruby));
      }
      sizes.append({w, rubyRow + baseHeight});
    }
    const RubyFlowLayout::Arrangement arranged = flow.arrange(sizes, width);
    // The gap goes before each line but the first, so the total height ends with the last line.
    if (!out.lines.isEmpty()) y += groupSpacing(content.fontSize);
    Line line;
    line.frame = QRectF(QPointF(0, y), arranged.size);
    for (qsizetype i = 0; i < units.size(); ++i) {
      // The flow layout starts each group at zero; adding y moves the unit into the view's
      // coordinates.
      line.units.append(
          {units[i], QRectF(arranged.positions[i] + QPointF(0, y), sizes[i]), rubyRow});
    }
    out.lines.append(line);
    y += arranged.size.height();
    maxWidth = std::max(maxWidth, arranged.size.width());
  }
  out.size = {maxWidth, y};
  return out;
}

// --- the view ------------------------------------------------------------------------------------

RubyAnswerView::RubyAnswerView(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void RubyAnswerView::setContent(RubyAnswerContent content) {
  content_ = std::move(content);
  relayout();
  // The new text may need another height, so the parent layout has to ask for the hints again.
  updateGeometry();
}

void RubyAnswerView::relayout() {
  layout_ = RubyAnswerLayout::build(content_, width(), widths_);
  setAccessibleName(layout_.accessibleLabel);
  update();
}

int RubyAnswerView::heightForWidth(int width) const {
  // Rounded up, because rounding down could cut off part of the last row.
  return int(std::ceil(RubyAnswerLayout::build(content_, width, widths_).size.height()));
}

QSize RubyAnswerView::sizeHint() const {
  // With no width limit each group takes a single row, which gives the natural width; the hint
  // caps it at 480 and asks for the height at that width.
  const QSizeF ideal =
      RubyAnswerLayout::build(content_, std::numeric_limits<double>::infinity(), widths_).size;
  const int w = std::min(int(std::ceil(ideal.width())), 480);
  return {w, heightForWidth(w)};
}

void RubyAnswerView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

void RubyAnswerView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QFont base = RubyAnswerLayout::baseFont(content_.fontSize);
  const QFont ruby = RubyAnswerLayout::rubyFont(content_.fontSize);
  // The accent is taken from the dark scheme whatever the desktop uses.
  const QColor accent = NotchColor::accent.resolve(ColorScheme::dark);
  const QFontMetricsF baseMetrics(base);
  for (const RubyAnswerLayout::Line& line : layout_.lines) {
    for (const RubyAnswerLayout::PlacedUnit& placed : line.units) {
      const QRectF& frame = placed.frame;
      if (placed.unit.ruby) {
        painter.setFont(ruby);
        painter.setPen(accent);
        painter.drawText(QRectF(frame.x(), frame.y(), frame.width(), placed.rubyRowHeight),
                         Qt::AlignCenter | Qt::TextSingleLine, *placed.unit.ruby);
      }
      // One baseline for the whole row, whichever fallback font draws a character.
      painter.setFont(base);
      painter.setPen(placed.unit.emphasized ? accent : content_.color);
      // The base is centred, since its reading may be wider: a base of 10 in a frame of 16 starts
      // 3 from the left. The width comes from the same cache as the layout's.
      const double baseWidth = widths_.width(placed.unit.base, base);
      painter.drawText(QPointF(frame.x() + (frame.width() - baseWidth) / 2,
                               frame.y() + placed.rubyRowHeight + baseMetrics.ascent()),
                       placed.unit.base);
    }
  }
}

}  // namespace orvane
