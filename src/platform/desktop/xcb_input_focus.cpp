/*
 * Tells who holds the X11 input focus, moves it to one of our windows, and remembers the server
 * time of the last user input. The constructor looks up the root window, the XInput opcode and
 * three atoms once and keeps them in connection_. The event filter uses them to pick out the
 * events that update lastInput_, while holder() and focus() ask the server afresh on each call.
 * When connection_ is null, each of these returns early.
 */
#include "platform/desktop/xcb_input_focus.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace orvane::platform {

namespace {

// xcb hands out replies allocated with malloc, so they are released with free and not delete.
template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
Owned<Reply> own(Reply* reply) {
  return Owned<Reply>(reply, &std::free);
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
  // The 0 asks the server to create a missing name, so XCB_ATOM_NONE comes back when the request
  // itself failed.
  const auto reply = own(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
      nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

}  // namespace

// Values fixed for the life of the object. The xcb connection belongs to Qt and is not closed
// here.
struct XcbInputFocus::Connection {
  xcb_connection_t* xcb = nullptr;
  xcb_window_t root = XCB_WINDOW_NONE;
  uint8_t xinput = 0;
  xcb_atom_t protocols = XCB_ATOM_NONE;
  xcb_atom_t deleteWindow = XCB_ATOM_NONE;
  xcb_atom_t wmCheck = XCB_ATOM_NONE;

  // The window manager's own window, which it focuses when it gives the focus to nobody.
  xcb_window_t windowManagerWindow() const {
    if (wmCheck == XCB_ATOM_NONE) return XCB_WINDOW_NONE;
    const auto reply = own(xcb_get_property_reply(
        xcb, xcb_get_property(xcb, 0, root, wmCheck, XCB_ATOM_WINDOW, 0, 1), nullptr));
    // A window id takes 4 bytes; a root without the property gives an empty value, which must not
    // be read.
    if (!reply || xcb_get_property_value_length(reply.get()) < 4) return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
  }
};

XcbInputFocus::XcbInputFocus() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->connection() == nullptr) return;
  connection_ = new Connection;
  connection_->xcb = x11->connection();
  const xcb_setup_t* setup = xcb_get_setup(connection_->xcb);
  const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
  if (screen.rem > 0) connection_->root = screen.data->root;
  if (const xcb_query_extension_reply_t* xinput =
          xcb_get_extension_data(connection_->xcb, &xcb_input_id);
      xinput != nullptr && xinput->present) {
    // Extension opcodes start at 128, so the initial 0 can stand for no XInput.
    connection_->xinput = xinput->major_opcode;
  }
  connection_->protocols = internAtom(connection_->xcb, "WM_PROTOCOLS");
  connection_->deleteWindow = internAtom(connection_->xcb, "WM_DELETE_WINDOW");
  connection_->wmCheck = internAtom(connection_->xcb, "_NET_SUPPORTING_WM_CHECK");
  QCoreApplication::instance()->installNativeEventFilter(this);
}

XcbInputFocus::~XcbInputFocus() {
  if (connection_ != nullptr && QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
  delete connection_;
}

bool XcbInputFocus::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (connection_ == nullptr || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The mask drops the SendEvent flag. Window managers deliver close requests through SendEvent,
  // and with the flag left on they would not match XCB_CLIENT_MESSAGE.
  switch (event->response_type & 0x7f) {
    // Core key and button events have the same layout, so one cast serves both.
    case XCB_KEY_PRESS:
    case XCB_BUTTON_PRESS: {
      // A global hot key reaches the root window while another program has the keyboard.
      const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
      if (press->event != connection_->root) lastInput_ = press->time;
      break;
    }
    case XCB_CLIENT_MESSAGE: {
      const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
      // data32 is meaningful only in format 32. A WM_PROTOCOLS message carries the protocol atom
      // in its first item and the server time in its second.
      if (client->format == 32 && client->type == connection_->protocols &&
          client->data.data32[0] == connection_->deleteWindow) {
        lastInput_ = client->data.data32[1];
      }
      break;
    }
    case XCB_GE_GENERIC: {
      const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
      // Event numbers of generic events are private to each extension, so the opcode has to match
      // before event_type means anything.
      if (connection_->xinput == 0 || generic->extension != connection_->xinput) break;
      if (generic->event_type == XCB_INPUT_KEY_PRESS ||
          generic->event_type == XCB_INPUT_BUTTON_PRESS ||
          generic->event_type == XCB_INPUT_TOUCH_BEGIN) {
        // The three XInput events share one layout too, so the time and window are read through
        // the button type.
        const auto* press = reinterpret_cast<const xcb_input_button_press_event_t*>(event);
        if (press->event != connection_->root) lastInput_ = press->time;
      }
      break;
    }
    default:
      break;
  }
  // The filter only watches; Qt must still get every event.
  return false;
}

FocusHolder XcbInputFocus::holder() const {
  if (connection_ == nullptr) return FocusHolder::nobody;
  xcb_connection_t* xcb = connection_->xcb;
  const auto reply = own(xcb_get_input_focus_reply(xcb, xcb_get_input_focus(xcb), nullptr));
  if (!reply) return FocusHolder::nobody;
  xcb_window_t window = reply->focus;
  // When the window manager's window is unknown the last comparison is with XCB_WINDOW_NONE, which
  // the first has already covered.
  if (window == XCB_WINDOW_NONE || window == XCB_INPUT_FOCUS_POINTER_ROOT ||
      window == connection_->root || window == connection_->windowManagerWindow()) {
    return FocusHolder::nobody;
  }
  // The focus may sit on a child of a top-level window; none of ours is nested deeply.
  for (int depth = 0; depth < 8 && window != XCB_WINDOW_NONE && window != connection_->root;
       ++depth) {
    for (const QWindow* ours : QGuiApplication::allWindows()) {
      // winId() would create a native window for a QWindow that has none yet, so handle() is
      // tested first.
      if (ours->handle() != nullptr && static_cast<xcb_window_t>(ours->winId()) == window) {
        return FocusHolder::us;
      }
    }
    // Each turn climbs one parent. With the focus on a foreign child of our top-level window, the
    // first turn finds nothing and the second matches the top-level. A failed query, as when the
    // window has just gone, ends the climb with the answer other.
    const auto tree = own(xcb_query_tree_reply(xcb, xcb_query_tree(xcb, window), nullptr));
    if (!tree) break;
    window = tree->parent;
  }
  return FocusHolder::other;
}

bool XcbInputFocus::focus(QWindow& window, ServerTime time) {
  if (connection_ == nullptr) return false;
  xcb_connection_t* xcb = connection_->xcb;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const auto attributes =
      own(xcb_get_window_attributes_reply(xcb, xcb_get_window_attributes(xcb, id), nullptr));
  // The server rejects a focus request for a window that is not viewable, so a hidden or minimised
  // one is refused here.
  if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return false;
  // The server ignores a time older than the last focus change or ahead of its own clock, and
  // reports no error for it.
  xcb_set_input_focus(xcb, XCB_INPUT_FOCUS_PARENT, id, time);
  // Answered after the request above: whether the server took it.
  const auto reply = own(xcb_get_input_focus_reply(xcb, xcb_get_input_focus(xcb), nullptr));
  // The id must match exactly: focus that landed on a child window counts as not taken.
  return reply && reply->focus == id;
}

}  // namespace orvane::platform
