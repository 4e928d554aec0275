#include "ui/design/border_rule.h"

#include <QPainter>

#include "ui/design/design_color.h"

namespace orvane {

BorderRule::BorderRule(Qt::Orientation orientation, const platform::DesktopAppearance& appearance,
                       QWidget* parent)
    : QWidget(parent), appearance_(appearance) {
  if (orientation == Qt::Horizontal) {
    setFixedHeight(1);
  } else {
    setFixedWidth(1);
  }
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

void BorderRule::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), DesignColor::border.resolve(colorSchemeOf(appearance_)));
}

}  // namespace orvane
