#include "platform/desktop/dialog_stacking.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/desktop/xcb_window_layers.h"

namespace orvane::platform {

namespace {

constexpr const char* kKeptLikeADialog = "orvaneKeptLikeADialog";

}  // namespace

void DialogStacking::install() {
  static DialogStacking* installed = nullptr;
  if (installed != nullptr || qApp == nullptr) return;
  static XcbWindowLayers layers;
  installed = new DialogStacking(layers, qApp);
}

DialogStacking::DialogStacking(WindowLayers& layers, QObject* parent)
    : QObject(parent), layers_(layers) {
  qApp->installEventFilter(this);
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &DialogStacking::focusChanged);
}

void DialogStacking::keepLikeADialog(QWidget& window) {
  window.setProperty(kKeptLikeADialog, true);
}

bool DialogStacking::isDialog(const QWidget& window) {
  if (!window.isWindow()) return false;
  if (window.property(kKeptLikeADialog).toBool()) return true;
  const Qt::WindowType type = window.windowType();
  return type == Qt::Dialog || type == Qt::Sheet;
}

bool DialogStacking::keptAbove(const QWindow& window, const QWindow* focus) {
  for (const QWindow* each = focus; each != nullptr;) {
    if (each == &window) return true;
    each = each->parent() != nullptr ? each->parent() : each->transientParent();
  }
  return false;
}

bool DialogStacking::heldByParentLayer(const QWindow& window) {
  const QWindow* parent = window.transientParent();
  return parent != nullptr && parent->flags().testFlag(Qt::WindowStaysOnTopHint);
}

void DialogStacking::lift(QWidget& dialog) {
  QWindow* handle = dialog.windowHandle();
  if (handle == nullptr) return;
  const Qt::WindowType type = dialog.windowType();
  if (handle->transientParent() == nullptr && (type == Qt::Dialog || type == Qt::Sheet)) {
    QWindow* owner = QGuiApplication::focusWindow();
    if (owner != nullptr && owner != handle && owner->isVisible()) {
      handle->setTransientParent(owner);
    }
  }
  // Before the window is mapped the request waits for the map.
  handle->requestActivate();
}

bool DialogStacking::isAbove(const QWindow* window) const {
  return std::any_of(above_.cbegin(), above_.cend(),
                     [window](const QPointer<QWindow>& each) { return each == window; });
}

void DialogStacking::focusChanged(QWindow* focus) {
  above_.removeIf([](const QPointer<QWindow>& each) { return each.isNull(); });
  QList<QWindow*> raised;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    QWindow* window = widget->windowHandle();
    if (window == nullptr || !widget->isVisible() || !isDialog(*widget)) continue;
    const bool above = keptAbove(*window, focus);
    if (above == isAbove(window)) continue;
    if (above) {
      raised.append(window);
    } else {
      above_.removeAll(window);
      layers_.setAbove(*window, false);
    }
  }
  // The focused one last, on top of the windows it is transient for.
  std::stable_sort(raised.begin(), raised.end(),
                   [focus](const QWindow* a, const QWindow*) { return a != focus; });
  for (QWindow* window : raised) {
    above_.append(window);
    layers_.setAbove(*window, true);
  }
}

void DialogStacking::otherWindowShown(const QWidget& window) {
  if (above_.isEmpty() || !coversWindowsKeptAbove(window)) return;
  // A panel mapped now lands on top of the layer: the windows above go back over it once the
  // window system has seen the map, the focused one last.
  QMetaObject::invokeMethod(
      this,
      [this] {
        QList<QWindow*> windows;
        for (const QPointer<QWindow>& each : above_) {
          if (each && each->isVisible()) windows.append(each);
        }
        QWindow* focus = QGuiApplication::focusWindow();
        std::stable_sort(windows.begin(), windows.end(),
                         [focus](const QWindow* a, const QWindow*) { return a != focus; });
        for (QWindow* each : windows) layers_.raise(*each);
      },
      Qt::QueuedConnection);
}

bool DialogStacking::coversWindowsKeptAbove(const QWidget& window) {
  const Qt::WindowType type = window.windowType();
  return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) && type != Qt::Popup &&
         type != Qt::ToolTip && type != Qt::SplashScreen &&
         !window.windowFlags().testFlag(Qt::X11BypassWindowManagerHint);
}

bool DialogStacking::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType()) {
    return QObject::eventFilter(watched, event);
  }
  auto* widget = static_cast<QWidget*>(watched);
  if (!isDialog(*widget)) {
    if (type == QEvent::Show && widget->isWindow()) otherWindowShown(*widget);
    return QObject::eventFilter(watched, event);
  }
  QWindow* handle = widget->windowHandle();
  if (type == QEvent::Hide) {
    // Unmapped, the window loses its state; Qt maps it again without it.
    above_.removeAll(handle);
    return QObject::eventFilter(watched, event);
  }
  lift(*widget);
  if (handle != nullptr && heldByParentLayer(*handle)) {
    // Qt writes the transient parent as it maps the window, after this event.
    QMetaObject::invokeMethod(
        this,
        [this, window = QPointer<QWindow>(handle)] {
          if (window && window->isVisible()) layers_.stackWithApplication(*window);
        },
        Qt::QueuedConnection);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace orvane::platform
