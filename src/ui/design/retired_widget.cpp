/*
 * Hides and detaches a widget now and leaves its destruction to the event loop.
 */
#include "ui/design/retired_widget.h"

#include <QWidget>

namespace orvane {

void retireWidget(QWidget* widget) {
  widget->hide();
  widget->setParent(nullptr);
  widget->deleteLater();
}

}  // namespace orvane
