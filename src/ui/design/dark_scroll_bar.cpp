/*
 * Turns colour tokens into a Qt style sheet for thin scroll bars and sets it on both bars of a
 * scroll area. The fixed dark look and the one that follows the desktop share one template and
 * differ only in their handle colours. apply() sets the look once, while follow() also renews it
 * on each change of the appearance.
 */
#include "ui/design/dark_scroll_bar.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include "platform/desktop/desktop_appearance.h"

namespace orvane {

namespace {

// Writes the channels as QColor's integers from 0 to 255, alpha included.
QString rgba(const ColorToken& color, ColorScheme scheme = ColorScheme::dark) {
  const QColor resolved = color.resolve(scheme);
  return QStringLiteral("rgba(%1, %2, %3, %4)")
      .arg(resolved.red())
      .arg(resolved.green())
      .arg(resolved.blue())
      .arg(resolved.alpha());
}

// Each arg() fills the lowest placeholder left, wherever it occurs, so the calls must keep the
// order %1 to %5; the thickness serves both directions.
QString sheet(const QString& handle, const QString& hover) {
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
      .arg(DarkScrollBar::kThickness)
      .arg(handle)
      .arg(DarkScrollBar::kHandleRadius)
      .arg(DarkScrollBar::kMinimumHandleLength)
      .arg(hover);
}

}  // namespace

QString DarkScrollBar::styleSheet() { return sheet(rgba(handle), rgba(handleHover)); }

QString DarkScrollBar::styleSheet(ColorScheme scheme) {
  return sheet(rgba(adaptiveHandle, scheme), rgba(adaptiveHandleHover, scheme));
}

void DarkScrollBar::apply(QAbstractScrollArea& area) {
  const QString sheet = styleSheet();
  // Set on the bars and not on the area, whose style sheet would also reach the widgets inside it.
  area.verticalScrollBar()->setStyleSheet(sheet);
  area.horizontalScrollBar()->setStyleSheet(sheet);
}

void DarkScrollBar::follow(QAbstractScrollArea& area,
                           const platform::DesktopAppearance& appearance) {
  // Holds references only, and asks the area for its bars on each run, so a bar replaced in
  // between is styled at the next change.
  const auto restyle = [&area, &appearance] {
    const QString sheet = styleSheet(colorSchemeOf(appearance));
    area.verticalScrollBar()->setStyleSheet(sheet);
    area.horizontalScrollBar()->setStyleSheet(sheet);
  };
  // The signal reports later changes only, so the first look is set by hand.
  restyle();
  // With the area as context Qt drops the connection when the area is destroyed, so the lambda
  // does not run on a dead one. Each call to follow() adds another connection.
  QObject::connect(&appearance, &platform::DesktopAppearance::changed, &area, restyle);
}

}  // namespace orvane
