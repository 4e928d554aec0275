/*
 * Measures and paints one row of the transcript library: a symbol, a title of at most two lines,
 * and a date with an optional badge. sizeHint gives the height for a width, and paint then fills
 * the rectangle it is handed. Both go through textWidth and detailLines and use the same two fonts
 * and line gap; a change to one without the other would leave text cut off or badly spaced.
 */
#include "ui/settings/transcript_library_row.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>

#include "model/text/ui_text_library.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/settings/transcript_library_logic.h"

namespace orvane {

namespace {

constexpr FontToken kTitleFont{15, QFont::Medium};
constexpr FontToken kDetailFont{12, QFont::Normal};
constexpr int kLineGap = 3;
constexpr int kVerticalPadding = 8;

// The title laid out in at most two lines of `width`; the second ends in "…" when cut.
QStringList titleLines(const QString& title, const QFont& font, int width) {
  QStringList lines;
  QTextLayout layout(title, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // The width must be set before textLength() is read, since it decides where the line breaks.
    line.setLineWidth(width);
    // The second line takes all the remaining text and lets elidedText cut it, so the ellipsis
    // appears only when that rest is too wide.
    if (lines.size() == 1) {
      const QString rest = title.mid(line.textStart());
      lines.append(QFontMetrics(font).elidedText(rest, Qt::ElideRight, width));
      break;
    }
    lines.append(title.mid(line.textStart(), line.textLength()).trimmed());
  }
  // Also reached after the early break, so that each beginLayout() is matched.
  layout.endLayout();
  // Keeps at least one line, so that the title's height is never zero.
  if (lines.isEmpty()) lines.append(QString());
  return lines;
}

// What is left for text after both side paddings, the symbol and the gap beside it. The floor of
// 40 keeps the width positive in very narrow rows, where the text may then reach past the row.
int textWidth(int width) {
  return std::max(40, width - 2 * TranscriptLibraryRow::kSidePadding -
                          TranscriptLibraryRow::kSymbolWidth - TranscriptLibraryRow::kSpacing);
}

}  // namespace

// An empty string means no badge; detailLines and sizeHint both test for that.
QString TranscriptLibraryRow::badgeText() const {
  return transcript_library::isTwoPart(transcript) ? UIText::libraryTwoPartBadge() : QString();
}

QString TranscriptLibraryRow::dateText() const {
  // The moment is turned into local time before its date is taken, so an update close to midnight
  // UTC can show the day before or after.
  return QLocale().toString(transcript.updatedAt.toLocalTime().date(), QLocale::ShortFormat);
}

QString TranscriptLibraryRow::symbolName() const {
  return transcript_library::rowSymbolName(transcript, isSelected);
}

QStringList TranscriptLibraryRow::detailLines(int width) const {
  const QFontMetrics metrics(kDetailFont.font());
  const QString date = dateText();
  const QString badge = badgeText();
  if (badge.isEmpty()) return {metrics.elidedText(date, Qt::ElideRight, width)};
  const QString joined = badge + QStringLiteral("  ") + date;
  // Badge and date share a line only if both fit whole. Otherwise each gets its own line and is
  // shortened only if it is too wide by itself.
  if (metrics.horizontalAdvance(joined) <= width) return {joined};
  return {metrics.elidedText(badge, Qt::ElideRight, width),
          metrics.elidedText(date, Qt::ElideRight, width)};
}

QSize TranscriptLibraryRow::sizeHint(int width) const {
  const QFont title = kTitleFont.font();
  const int text = textWidth(width);
  // The list measures every row when it opens: a title that does not fit one line takes the
  // second, so its width alone tells, without laying the text out.
  const QFontMetrics titleMetrics(title);
  const int lines = titleMetrics.horizontalAdvance(transcript.title) <= text ? 1 : 2;
  // One line without the badge, however long the date: it is cut, not wrapped.
  const int details = badgeText().isEmpty() ? 1 : int(detailLines(text).size());
  // One title line and one detail line need 8 + 8 + 3 pixels plus the two line spacings; when the
  // sum stays under 56, the row is 56 high.
  const int height = 2 * kVerticalPadding + lines * titleMetrics.lineSpacing() + kLineGap +
                     details * QFontMetrics(kDetailFont.font()).lineSpacing();
  return {width, std::max(transcript_library::kRowMinimumHeight, height)};
}

void TranscriptLibraryRow::paint(QPainter& painter, const QRect& rect, ColorScheme scheme) const {
  // Paired with restore() at the end, so the caller's render hints, font and pen come back
  // unchanged.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (isSelected) {
    QPainterPath shape;
    // The half-pixel inset keeps the smoothed edge of the shape inside the row's rectangle.
    shape.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    painter.fillPath(shape, DesignColor::accentTint.resolve(scheme));
  }
  const QFont titleFont = kTitleFont.font();
  const QFont detailFont = kDetailFont.font();
  // Has to be the same text width that sizeHint used, or the lines drawn could differ from those
  // measured.
  const int width = textWidth(rect.width());
  const QStringList lines = titleLines(transcript.title, titleFont, width);
  const int titleHeight = int(lines.size()) * QFontMetrics(titleFont).lineSpacing();
  const int detailHeight = QFontMetrics(detailFont).lineSpacing();
  const QStringList details = detailLines(width);
  const int contentHeight = titleHeight + kLineGap + int(details.size()) * detailHeight;
  // Centres the text block but never starts above the padding. In a 56-pixel row, content of 36
  // starts at 10; content of 44 would start at 6 and is held at 8.
  const int top = rect.top() + std::max(kVerticalPadding, (rect.height() - contentHeight) / 2);
  const int left = rect.left() + kSidePadding;

  const QColor symbolColor =
      (isSelected ? DesignColor::accent : DesignColor::textSecondary).resolve(scheme);
  // The symbol hangs from the top of the text block, level with the first title line, and is not
  // centred in the row.
  DesignIcons::paint(painter, QRectF(left, top + 1, kSymbolWidth, kSymbolWidth), symbolName(),
                     symbolColor);

  const int textLeft = left + kSymbolWidth + kSpacing;
  painter.setFont(titleFont);
  painter.setPen(DesignColor::textPrimary.resolve(scheme));
  int y = top;
  for (const QString& line : lines) {
    painter.drawText(QRect(textLeft, y, width, QFontMetrics(titleFont).lineSpacing()),
                     Qt::AlignLeft | Qt::AlignVCenter, line);
    // y carries on from the title into the detail lines, so a second title line pushes the date
    // down.
    y += QFontMetrics(titleFont).lineSpacing();
  }
  y += kLineGap;
  painter.setFont(detailFont);
  painter.setPen(DesignColor::textSecondary.resolve(scheme));
  for (const QString& line : details) {
    painter.drawText(QRect(textLeft, y, width, detailHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     line);
    y += detailHeight;
  }
  painter.restore();
}

}  // namespace orvane
