/*
 * Fills the whole widget with a vertical gradient whose stops come from a free function, so they
 * can be checked without painting.
 */
#include "ui/notch/notch_panel_backdrop.h"

#include <QLinearGradient>
#include <QPainter>

#include "ui/design/design_color.h"

namespace orvane {

QGradientStops notchBackdropStops() {
  // The second clear stop holds the top; with the first alone, blue would fade in from the upper
  // edge.
  const QColor clear(0, 0, 0, 0);
  return {{0.0, clear}, {0.3, clear}, {1.0, ColorToken::fixed(0x1A2E44).resolve(std::nullopt)}};
}

NotchPanelBackdropView::NotchPanelBackdropView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_TranslucentBackground);
  setAccessibleName({});
  setFocusPolicy(Qt::NoFocus);
}

void NotchPanelBackdropView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setStops(notchBackdropStops());
  painter.fillRect(rect(), gradient);
}

}  // namespace orvane
