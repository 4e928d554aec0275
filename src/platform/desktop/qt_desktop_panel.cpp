#include "platform/desktop/qt_desktop_panel.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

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

}  // namespace

class QtDesktopPanel::Window final : public QWidget {
 public:
  explicit Window(QtDesktopPanel& owner) : owner_(owner) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && owner_.onCancel) {
      owner_.onCancel();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  QtDesktopPanel& owner_;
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
  if (window_->windowFlags().testFlag(flag) == on) return;
  // Changing a flag hides a shown window; it comes back where it was.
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
