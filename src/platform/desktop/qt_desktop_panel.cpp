#include "platform/desktop/qt_desktop_panel.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/desktop/qt_screen_list.h"

namespace orvane::platform {

namespace {

QRectF primaryGeometry() {
  const QScreen* primary = QGuiApplication::primaryScreen();
  return primary ? QRectF(primary->geometry()) : QRectF();
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t value = reply->atom;
  free(reply);
  return value;
}

// Sticky, outside the task bar and the pager: written before the window is mapped, which the
// window manager reads as its initial state.
void markAsPanel(QWidget& widget) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return;
  xcb_connection_t* connection = x11->connection();
  const auto window = static_cast<xcb_window_t>(widget.winId());
  const xcb_atom_t states[] = {
      atom(connection, "_NET_WM_STATE_STICKY"), atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
      atom(connection, "_NET_WM_STATE_SKIP_PAGER"), atom(connection, "_NET_WM_STATE_ABOVE")};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(connection, "_NET_WM_STATE"),
                      XCB_ATOM_ATOM, 32, 4, states);
  const uint32_t allDesktops = 0xFFFFFFFF;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                      atom(connection, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
  xcb_flush(connection);
}

// The shown sheets under `widget`, innermost first: the topmost child's before the others', a
// sheet's own sheets before it.
void collectSheets(const QWidget& widget, QList<QWidget*>& sheets) {
  const QObjectList& children = widget.children();
  for (auto it = children.crbegin(); it != children.crend(); ++it) {
    auto* child = qobject_cast<QWidget*>(*it);
    if (child == nullptr || child->isWindow() || !child->isVisible()) continue;
    collectSheets(*child, sheets);
    if (child->property(QtDesktopPanel::kSheetProperty).toBool()) sheets.append(child);
  }
}

}  // namespace

class QtDesktopPanel::Window final : public QWidget {
 public:
  explicit Window(QtDesktopPanel& owner) : owner_(owner) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() != Qt::Key_Escape) {
      QWidget::keyPressEvent(event);
      return;
    }
    // A sheet that left it passes it up to here again.
    if (forwarding_) {
      event->ignore();
      return;
    }
    if (closeInnermostSheet(*event)) return;
    if (owner_.onCancel) {
      owner_.onCancel();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  // Where the focus is no sheet's, as after a chooser closed or the panel opened again.
  bool closeInnermostSheet(const QKeyEvent& escape) {
    QList<QWidget*> found;
    collectSheets(*this, found);
    // An earlier one may close a later one.
    const QList<QPointer<QWidget>> sheets(found.begin(), found.end());
    for (const QPointer<QWidget>& sheet : sheets) {
      if (!sheet || !sheet->isVisible()) continue;
      QKeyEvent copy(QEvent::KeyPress, escape.key(), escape.modifiers(), escape.text());
      forwarding_ = true;
      QCoreApplication::sendEvent(sheet, &copy);
      forwarding_ = false;
      if (copy.isAccepted()) return true;
    }
    return false;
  }

  QtDesktopPanel& owner_;
  bool forwarding_ = false;
};

QtDesktopPanel::QtDesktopPanel() : window_(std::make_unique<Window>(*this)) {
  window_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::NoDropShadowWindowHint | Qt::WindowDoesNotAcceptFocus);
  window_->setAttribute(Qt::WA_ShowWithoutActivating);
  window_->setAttribute(Qt::WA_TranslucentBackground);
  window_->setProperty("orvanePanel", true);
  auto* layout = new QVBoxLayout(window_.get());
  layout->setContentsMargins(0, 0, 0, 0);
}

QtDesktopPanel::~QtDesktopPanel() = default;

void QtDesktopPanel::setHostedWidget(std::unique_ptr<QWidget> content) {
  if (content) window_->layout()->addWidget(content.release());
}

QWidget& QtDesktopPanel::widget() { return *window_; }

quintptr QtDesktopPanel::windowId() const { return reinterpret_cast<quintptr>(window_.get()); }

Rect QtDesktopPanel::frame() const {
  return fromQtRect(QRectF(window_->geometry()), primaryGeometry());
}

void QtDesktopPanel::setFrame(const Rect& frame) {
  window_->setGeometry(toQtRect(frame, primaryGeometry()).toRect());
}

void QtDesktopPanel::orderFront() {
  if (!window_->isVisible()) {
    markAsPanel(*window_);
    window_->show();
  }
  window_->raise();
}

void QtDesktopPanel::activate() {
  orderFront();
  window_->activateWindow();
  window_->setFocus(Qt::ActiveWindowFocusReason);
}

void QtDesktopPanel::deactivate() {
  if (QWindow* handle = window_->windowHandle()) {
    if (QGuiApplication::focusWindow() == handle) window_->clearFocus();
  }
}

void QtDesktopPanel::orderOut() { window_->hide(); }

bool QtDesktopPanel::isVisible() const { return window_->isVisible(); }

void QtDesktopPanel::setFlag(Qt::WindowType flag, bool on) {
  Qt::WindowFlags flags = window_->windowFlags();
  if (flags.testFlag(flag) == on) return;
  flags.setFlag(flag, on);
  QWindow* handle = window_->windowHandle();
  if (flag == Qt::WindowTransparentForInput && handle != nullptr) {
    // Set through the widget, a flag unmaps a shown window and maps it again, and the window
    // manager may take the withdrawal after the new map and keep it unmapped while Qt takes it as
    // shown. The native window takes this flag where it is.
    window_->overrideWindowFlags(flags);
    handle->setFlags(flags);
    return;
  }
  // Shown again where it was: a window that stops taking the focus also gives it up so.
  const bool shown = window_->isVisible();
  const QRect geometry = window_->geometry();
  window_->setWindowFlag(flag, on);
  window_->setGeometry(geometry);
  if (shown) {
    markAsPanel(*window_);
    window_->show();
    // Hidden, the window stopped being QApplication's active window, but the focus comes back
    // to it (the pill the keyboard was handed to opening into the panel) and Qt reports no
    // change: its widgets would take the keys without ever getting the focus.
    if (QGuiApplication::focusWindow() == window_->windowHandle() &&
        QApplication::activeWindow() != window_.get()) {
      QT_WARNING_PUSH
      QT_WARNING_DISABLE_DEPRECATED
      QApplication::setActiveWindow(window_.get());
      QT_WARNING_POP
    }
  }
}

void QtDesktopPanel::setAllowsFocus(bool allows) {
  allowsFocus_ = allows;
  setFlag(Qt::WindowDoesNotAcceptFocus, !allows);
}

void QtDesktopPanel::setOpacity(double opacity) { window_->setWindowOpacity(opacity); }

void QtDesktopPanel::setClickThrough(bool clickThrough) {
  setFlag(Qt::WindowTransparentForInput, clickThrough);
}

}  // namespace orvane::platform
