/*
 * Converts wheel events on a watched object into scroll input and lets the controller decide
 * whether each one is consumed.
 */
#include "ui/windows/notch_answer_scroll_filter.h"

#include <QWheelEvent>

#include "ui/windows/notch_answer_window_controller.h"

namespace orvane {

ScrollInput scrollInputFrom(const QWheelEvent& event) {
  ScrollInput input;
  input.gestureBegan = event.phase() == Qt::ScrollBegin;
  // Pixel deltas win when an event carries both kinds.
  if (!event.pixelDelta().isNull()) {
    input.precise = true;
    input.deltaY = event.pixelDelta().y();
  } else {
    input.deltaY = event.angleDelta().y() / 120.0;
  }
  return input;
}

NotchAnswerScrollFilter::NotchAnswerScrollFilter(NotchAnswerWindowController& controller,
                                                 QObject* parent)
    : QObject(parent), controller_(&controller) {}

bool NotchAnswerScrollFilter::eventFilter(QObject* watched, QEvent* event) {
  // The guarded pointer turns null when the controller is destroyed; wheel events then take the
  // default path.
  if (event->type() == QEvent::Wheel && controller_) {
    return controller_->handleScroll(scrollInputFrom(*static_cast<QWheelEvent*>(event)));
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace orvane
