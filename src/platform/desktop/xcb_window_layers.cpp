/*
 * Changes how a window is stacked by talking to the window manager over Qt's xcb connection.
 * Keeping a window above others is a request sent to the root window, which the manager may honour
 * or not; tying it to the application is a property written on the window itself. Nothing is
 * cached, so each call fetches the connection and its atoms again, waiting for the server on each
 * atom.
 */
#include "platform/desktop/xcb_window_layers.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>

namespace orvane::platform {

namespace {

xcb_connection_t* connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t value = reply->atom;
  std::free(reply);
  return value;
}

xcb_window_t rootOf(xcb_connection_t* connection) {
  const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  return screens.rem > 0 ? screens.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

// The window's `WM_CLIENT_LEADER`, which Qt sets on every window of the application.
xcb_window_t clientLeader(xcb_connection_t* connection, xcb_window_t window) {
  const auto cookie = xcb_get_property(connection, 0, window, atom(connection, "WM_CLIENT_LEADER"),
                                       XCB_ATOM_WINDOW, 0, 1);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
  if (reply == nullptr) return XCB_WINDOW_NONE;
  xcb_window_t leader = XCB_WINDOW_NONE;
  // A missing property is reported with format 0 and no data, which leaves leader at
  // XCB_WINDOW_NONE.
  if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
    leader = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
  }
  std::free(reply);
  return leader;
}

}  // namespace

void XcbWindowLayers::setAbove(QWindow& window, bool above) {
  xcb_connection_t* x = connection();
  // The handle test comes before winId(), which would otherwise create the native window as a side
  // effect.
  if (x == nullptr || !window.handle()) return;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window.winId());
  message.type = atom(x, "_NET_WM_STATE");
  message.data.data32[0] = above ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
  message.data.data32[1] = atom(x, "_NET_WM_STATE_ABOVE");
  // The message can change two states at once; 0 means there is no second one.
  message.data.data32[2] = 0;
  message.data.data32[3] = 1;  // from an application
  // The event goes to the root window while message.window names the one to change. The
  // substructure masks direct it to the window manager, which listens there.
  xcb_send_event(x, 0, rootOf(x),
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(x);
}

void XcbWindowLayers::raise(QWindow& window) { window.raise(); }

void XcbWindowLayers::stackWithApplication(QWindow& window) {
  xcb_connection_t* x = connection();
  if (x == nullptr || !window.handle()) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_window_t leader = clientLeader(x, id);
  // Without a leader the existing WM_TRANSIENT_FOR is left as it is.
  if (leader == XCB_WINDOW_NONE) return;
  // Replace mode drops any earlier transient parent of the window.
  xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32,
                      1, &leader);
  xcb_flush(x);
}

}  // namespace orvane::platform
