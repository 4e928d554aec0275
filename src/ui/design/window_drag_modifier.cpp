/*
 * Turns a left press on an enabled area into a system move of its window.
 */
#include "ui/design/window_drag_modifier.h"

#include <QMouseEvent>
#include <QWindow>

namespace orvane {

WindowDragModifier::WindowDragModifier(bool enabled, QWidget* parent, MoveStarter startMove)
    : QWidget(parent), isDragEnabled_(enabled), startMove_(std::move(startMove)) {
  if (!startMove_) startMove_ = [](QWindow& window) { return window.startSystemMove(); };
  setAttribute(Qt::WA_NoSystemBackground);
  setAccessibleName(QString());
  setFocusPolicy(Qt::NoFocus);
}

void WindowDragModifier::setDragEnabled(bool enabled) { isDragEnabled_ = enabled; }

void WindowDragModifier::mousePressEvent(QMouseEvent* event) {
  // The handle is null until the window exists natively; such a press is ignored.
  QWindow* handle = window() ? window()->windowHandle() : nullptr;
  if (isDragEnabled_ && event->button() == Qt::LeftButton && handle && startMove_(*handle)) {
    event->accept();
    return;
  }
  // An ignored press travels on to the parent widget, also when the window system refused the
  // move.
  event->ignore();
}

}  // namespace orvane
