#include "platform/desktop/dialog_stacking.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace orvane::platform {

void DialogStacking::install() {
  static DialogStacking* installed = nullptr;
  if (installed != nullptr || qApp == nullptr) return;
  installed = new DialogStacking();
  installed->setParent(qApp);
  qApp->installEventFilter(installed);
}

bool DialogStacking::isDialog(const QWidget& window) {
  if (!window.isWindow()) return false;
  const Qt::WindowType type = window.windowType();
  return type == Qt::Dialog || type == Qt::Sheet;
}

void DialogStacking::lift(QWidget& dialog) {
  if (!dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
    // Not setWindowFlags: on a window being shown it would hide it again. The window system
    // makes its window anew for the changed flag.
    dialog.overrideWindowFlags(dialog.windowFlags() | Qt::WindowStaysOnTopHint);
    if (QWindow* handle = dialog.windowHandle()) handle->setFlags(dialog.windowFlags());
  }
  QWindow* handle = dialog.windowHandle();
  if (handle == nullptr) return;
  if (handle->transientParent() == nullptr) {
    QWindow* owner = QGuiApplication::focusWindow();
    if (owner != nullptr && owner != handle && owner->isVisible()) {
      handle->setTransientParent(owner);
    }
  }
  // Before the window is mapped the request waits for the map.
  handle->requestActivate();
}

bool DialogStacking::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() != QEvent::Show && event->type() != QEvent::Polish) ||
      !watched->isWidgetType()) {
    return QObject::eventFilter(watched, event);
  }
  auto* widget = static_cast<QWidget*>(watched);
  if (!isDialog(*widget)) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::Show) {
    lift(*widget);
  } else if (!widget->testAttribute(Qt::WA_WState_Created)) {
    // Set before the native window exists, the flag costs no second window at the show.
    widget->overrideWindowFlags(widget->windowFlags() | Qt::WindowStaysOnTopHint);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace orvane::platform
