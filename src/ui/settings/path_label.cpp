#include "ui/settings/path_label.h"

#include <QEvent>
#include <QFontMetrics>

namespace orvane {

namespace {

constexpr int kMaxLines = 2;

// Greedy breaks anywhere: each line takes as many characters as fit, at least one.
QStringList breakAnywhere(const QString& text, const QFontMetrics& metrics, int width) {
  QStringList lines;
  QString line;
  int lineWidth = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A surrogate pair stays whole.
    const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString piece = text.mid(i, length);
    const int advance = metrics.horizontalAdvance(piece);
    if (!line.isEmpty() && lineWidth + advance > width) {
      lines.append(line);
      line.clear();
      lineWidth = 0;
    }
    line += piece;
    lineWidth += advance;
    i += length - 1;
  }
  if (!line.isEmpty() || lines.isEmpty()) lines.append(line);
  return lines;
}

}  // namespace

QString middleElidedLines(const QString& path, const QFontMetrics& metrics, int width,
                          int maxLines) {
  if (width <= 0 || maxLines <= 0) return path;
  QStringList lines = breakAnywhere(path, metrics, width);
  // Elision is measured on one line, but the breaks waste up to a character per line: shrink
  // the budget until the cut text fits the lines.
  for (int budget = width * maxLines; lines.size() > maxLines && budget > 0;
       budget -= std::max(1, metrics.averageCharWidth())) {
    lines = breakAnywhere(metrics.elidedText(path, Qt::ElideMiddle, budget), metrics, width);
  }
  while (lines.size() > maxLines) lines.removeLast();
  return lines.join(QLatin1Char('\n'));
}

PathLabel::PathLabel(QWidget* parent) : QLabel(parent) {
  setWordWrap(false);
  setTextFormat(Qt::PlainText);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void PathLabel::setPath(const QString& path) {
  if (path == path_) return;
  path_ = path;
  reflow();
}

QSize PathLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

QSize PathLabel::sizeHint() const { return {0, QLabel::sizeHint().height()}; }

void PathLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  reflow();
}

void PathLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) reflow();
}

void PathLabel::reflow() {
  const QMargins margins = contentsMargins();
  const int width = this->width() - margins.left() - margins.right() - 2 * margin();
  const QString shown = middleElidedLines(path_, fontMetrics(), width, kMaxLines);
  if (shown != text()) setText(shown);
}

}  // namespace orvane
