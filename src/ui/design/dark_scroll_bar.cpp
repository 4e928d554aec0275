#include "ui/design/dark_scroll_bar.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace orvane {

namespace {

QString rgba(const ColorToken& color) {
  const QColor resolved = color.resolve(ColorScheme::dark);
  return QStringLiteral("rgba(%1, %2, %3, %4)")
      .arg(resolved.red())
      .arg(resolved.green())
      .arg(resolved.blue())
      .arg(resolved.alpha());
}

}  // namespace

QString DarkScrollBar::styleSheet() {
  // Without the arrow buttons and the page areas the style has nothing light left to draw.
  return QStringLiteral(
             "QScrollBar { background: transparent; border: none; margin: 0; }"
             "QScrollBar:vertical { width: %1px; }"
             "QScrollBar:horizontal { height: %1px; }"
             "QScrollBar::handle { background: %2; border-radius: %3px; }"
             "QScrollBar::handle:vertical { min-height: %4px; }"
             "QScrollBar::handle:horizontal { min-width: %4px; }"
             "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %5; }"
             "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; "
             "background: transparent; }"
             "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
      .arg(kThickness)
      .arg(rgba(handle))
      .arg(kHandleRadius)
      .arg(kMinimumHandleLength)
      .arg(rgba(handleHover));
}

void DarkScrollBar::apply(QAbstractScrollArea& area) {
  const QString sheet = styleSheet();
  area.verticalScrollBar()->setStyleSheet(sheet);
  area.horizontalScrollBar()->setStyleSheet(sheet);
}

}  // namespace orvane
