/*
 * Reports where the pointer is and passes on clicks, those in the application's own windows and
 * those seen anywhere on an X11 display. Local clicks come from an event filter on the
 * application; the others come from raw button events read on a separate X connection, opened at
 * the first request and then kept. Each kind has one shared handler slot, which a new registration
 * overwrites and the returned token empties when destroyed. Tokens and callbacks hold the slots
 * weakly, so they may outlive this object.
 */
#include "platform/desktop/qt_pointer_events.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMouseEvent>
#include <QScreen>
#include <QSocketNotifier>
#include <QWidget>
#include <cstdlib>

#include "platform/desktop/qt_screen_list.h"

namespace orvane::platform {

namespace {

// A menu, drop-down list or other popup, or a dialog: opened by one of our windows and part of it.
bool isTransient(const QWidget& window) {
  // The QDialog check catches dialogs whose window flags give them another type, such as a tool
  // window.
  const Qt::WindowType type = window.windowType();
  return type == Qt::Popup || type == Qt::ToolTip || type == Qt::Dialog || type == Qt::Sheet ||
         qobject_cast<const QDialog*>(&window) != nullptr;
}

}  // namespace

class QtPointerEvents::Token final : public MonitorToken {
 public:
  template <class Handler>
  explicit Token(std::shared_ptr<Handler> handler)
      : clear_([weak = std::weak_ptr<Handler>(handler)] {
          // Empties the function inside the slot, not the slot itself, so the owner can go on
          // testing it and fill it again. If the owner is gone, nothing happens.
          if (auto held = weak.lock()) *held = nullptr;
        }) {}
  ~Token() override { clear_(); }

 private:
  std::function<void()> clear_;
};

// XInput2 raw presses on a private connection.
class QtPointerEvents::RawButtons {
 public:
  // Any failed step leaves `notifier_` null, which is how isUsable() tells that no presses will
  // come.
  explicit RawButtons(std::function<void()> onPress) : onPress_(std::move(onPress)) {
    const char* display = std::getenv("DISPLAY");
    // DISPLAY can also be set where Qt runs on another platform, for example under Wayland, so the
    // platform name is checked too.
    if (!display || !*display || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    connection_ = xcb_connect(nullptr, nullptr);
    // xcb_connect() returns an object even on failure, and that still has to be released, hence
    // close().
    if (xcb_connection_has_error(connection_)) {
      close();
      return;
    }
    // This reply belongs to the connection and must not be freed, unlike the version reply below.
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection_, &xcb_input_id);
    if (!extension || !extension->present) {
      close();
      return;
    }
    opcode_ = extension->major_opcode;
    // The client has to announce its XInput version before it uses version 2 requests.
    auto version = xcb_input_xi_query_version_reply(
        connection_, xcb_input_xi_query_version(connection_, 2, 0), nullptr);
    const bool usable = version && version->major_version >= 2;
    free(version);
    if (!usable) {
      close();
      return;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // The request expects the mask words directly behind the header, so both sit in one struct;
    // the 1 is the number of 32-bit words that follow.
    struct {
      xcb_input_event_mask_t head;
      uint32_t mask;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    xcb_input_xi_select_events(connection_, root, 1, &mask.head);
    // xcb buffers requests, so without the flush the selection might never reach the server.
    xcb_flush(connection_);
    // Created last, so its existence means that the whole setup succeeded.
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_),
                                                  QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { read(); });
  }
  ~RawButtons() { close(); }

  bool isUsable() const { return notifier_ != nullptr; }

 private:
  void read() {
    // Drains the queue, since xcb may take several events off the socket at once and the notifier
    // would not fire again for those already read.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      // The mask strips the bit that marks events sent by other clients. Extensions share the
      // generic event type, so the opcode and the event's own type must match as well.
      const bool isPress = (event->response_type & 0x7F) == XCB_GE_GENERIC &&
                           reinterpret_cast<xcb_ge_generic_event_t*>(event)->extension == opcode_ &&
                           reinterpret_cast<xcb_ge_generic_event_t*>(event)->event_type ==
                               XCB_INPUT_RAW_BUTTON_PRESS;
      // Buttons 4 to 7 are wheel steps, not clicks.
      const uint32_t button =
          isPress ? reinterpret_cast<xcb_input_raw_button_press_event_t*>(event)->detail : 0;
      // The button number was copied out above, so the event can be freed before the callback
      // runs.
      free(event);
      if (isPress && (button <= 3 || button >= 8) && onPress_) onPress_();
    }
  }
  void close() {
    // The notifier goes first, because disconnecting closes the descriptor it watches.
    notifier_.reset();
    if (connection_) xcb_disconnect(connection_);
    connection_ = nullptr;
  }

  std::function<void()> onPress_;
  xcb_connection_t* connection_ = nullptr;
  // Assigned by the server at run time, so it is looked up for each connection.
  uint8_t opcode_ = 0;
  std::unique_ptr<QSocketNotifier> notifier_;
};

QtPointerEvents::QtPointerEvents()
    : local_(std::make_shared<std::function<void(const LocalClick&)>>()),
      outside_(std::make_shared<std::function<void()>>()) {
  if (qApp) qApp->installEventFilter(this);
}

QtPointerEvents::~QtPointerEvents() {
  if (qApp) qApp->removeEventFilter(this);
}

std::pair<double, double> QtPointerEvents::location() const {
  const QScreen* primary = QGuiApplication::primaryScreen();
  const QRectF primaryGeometry = primary ? QRectF(primary->geometry()) : QRectF();
  // The point is converted as an empty rectangle, so it ends up in the same coordinates as screen
  // and panel frames.
  const Rect point = fromQtRect(QRectF(QCursor::pos(), QSizeF(0, 0)), primaryGeometry);
  return {point.x, point.y};
}

std::unique_ptr<MonitorToken> QtPointerEvents::monitorLocalClicks(
    std::function<void(const LocalClick&)> handler) {
  *local_ = std::move(handler);
  return std::make_unique<Token>(local_);
}

std::unique_ptr<MonitorToken> QtPointerEvents::monitorOutsideClicks(std::function<void()> handler) {
  *outside_ = std::move(handler);
  // Later registrations reuse the connection and just replace the handler in the slot.
  if (!raw_) {
    raw_ = std::make_unique<RawButtons>([weak = std::weak_ptr(outside_)] {
      // A press in a menu reaching past the panel, or in a dialog, is part of the window that
      // opened it: read at once, while a menu pressed in is still open.
      if (const QWidget* window = QApplication::topLevelAt(QCursor::pos());
          window != nullptr && isTransient(*window)) {
        return;
      }
      // Presses on the application's ordinary windows get here too; just the transient ones were
      // filtered out above.
      if (auto outside = weak.lock(); outside && *outside) (*outside)();
    });
  }
  return std::make_unique<Token>(outside_);
}

bool QtPointerEvents::canMonitorOutsideClicks() const {
  if (raw_) return raw_->isUsable();
  // Before the first registration this opens a trial connection and closes it again, so each such
  // call costs a round trip to the server.
  return RawButtons({}).isUsable();
}

bool QtPointerEvents::eventFilter(QObject* watched, QEvent* event) {
  // The filter returns false on all paths, so the click still reaches its widget.
  if (event->type() != QEvent::MouseButtonPress || !*local_) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // Each press reaches the filter once per widget it is offered to: take the window's own.
  if (!widget || !widget->isWindow()) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton) return false;
  (*local_)({reinterpret_cast<quintptr>(widget), isTransient(*widget)});
  return false;
}

}  // namespace orvane::platform
