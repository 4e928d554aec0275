/*
 * Grabs Control+Alt combinations on the X root window and turns their presses into calls of one
 * handler. Registration goes from key to keysym to keycode, grabs that keycode once per lock
 * variant and files it in grabs_ under a numeric reference. Presses come in through Qt's native
 * event filter, or straight into handleEvent(), and are matched against grabs_ by keycode. A null
 * connection_ marks an object without a usable display, in which case registering a key and
 * installing a handler both report a status instead of reaching the server.
 */
#include "platform/desktop/xcb_global_hot_keys.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <array>
#include <cstdlib>

namespace orvane::platform {

namespace {

constexpr std::uint16_t kModifiers = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;  // Control+Alt
// NumLock is Mod2 on the usual keyboard maps; CapsLock is Lock.
constexpr std::uint16_t kNumLock = XCB_MOD_MASK_2;
// Or'ed with Control+Alt (0x0c) these give the grabbed states 0x0c, 0x0e, 0x1c and 0x1e. X
// compares the state of a grab exactly, so each one needs its own request.
constexpr std::array<std::uint16_t, 4> kLockVariants = {0, XCB_MOD_MASK_LOCK, kNumLock,
                                                        XCB_MOD_MASK_LOCK | kNumLock};
// The modifier bits of a key event (the rest are pointer buttons).
constexpr std::uint16_t kModifierBits = 0xff;

xcb_keysym_t keysymOf(HotKeyKey key) {
  switch (key) {
    case HotKeyKey::n:
      return 0x006e;  // n
    case HotKeyKey::up:
      return 0xff52;  // Up
    case HotKeyKey::down:
      return 0xff54;  // Down
    case HotKeyKey::returnKey:
      return 0xff0d;  // Return
    case HotKeyKey::bracketLeft:
      return 0x005b;  // bracketleft
    case HotKeyKey::bracketRight:
      return 0x005d;  // bracketright
    case HotKeyKey::one:
      return 0x0031;
    case HotKeyKey::two:
      return 0x0032;
    case HotKeyKey::three:
      return 0x0033;
    case HotKeyKey::d:
      return 0x0064;  // d
  }
  return 0;
}

// nativeInterface() gives null when Qt runs on a platform plugin other than xcb, so null here
// covers both no application and no X11.
xcb_connection_t* applicationConnection() {
  auto* application = qGuiApp;
  if (application == nullptr) return nullptr;
  auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace

// The delegated constructor has already nulled a broken connection, so the filter goes in only
// when events can arrive. filterInstalled_ tells the destructor whether there is one to remove.
XcbGlobalHotKeys::XcbGlobalHotKeys() : XcbGlobalHotKeys(applicationConnection()) {
  if (connection_ != nullptr && QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->installNativeEventFilter(this);
    filterInstalled_ = true;
  }
}

XcbGlobalHotKeys::XcbGlobalHotKeys(xcb_connection_t* connection) : connection_(connection) {
  if (connection_ == nullptr || xcb_connection_has_error(connection_) != 0) {
    connection_ = nullptr;
    return;
  }
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
  if (screens.rem == 0) {
    connection_ = nullptr;
    return;
  }
  // The grabs go on the first screen's root window.
  root_ = screens.data->root;
  symbols_ = xcb_key_symbols_alloc(connection_);
}

// The filter goes first so that no event reaches a half-destroyed object. The loop ends because
// unregisterHotKey() erases the entry it is given.
XcbGlobalHotKeys::~XcbGlobalHotKeys() {
  if (filterInstalled_ && QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
  while (!grabs_.empty()) unregisterHotKey({grabs_.begin()->first});
  if (symbols_ != nullptr) xcb_key_symbols_free(symbols_);
}

int XcbGlobalHotKeys::installPressHandler(PressHandler handler) {
  if (connection_ == nullptr) return kHotKeyStatusNoDisplay;
  handler_ = std::move(handler);
  return kHotKeyStatusOk;
}

// The grabs stay in place: until they are unregistered the presses still arrive, and handleEvent()
// answers them with false.
void XcbGlobalHotKeys::removePressHandler() { handler_ = nullptr; }

std::optional<std::uint8_t> XcbGlobalHotKeys::keycodeOf(HotKeyKey key) {
  if (symbols_ == nullptr) return std::nullopt;
  // The returned list is allocated for the caller and ends with XCB_NO_SYMBOL. A keysym found on
  // several keys is grabbed on the first of them.
  xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, keysymOf(key));
  if (codes == nullptr) return std::nullopt;
  std::optional<std::uint8_t> first;
  if (codes[0] != XCB_NO_SYMBOL) first = codes[0];
  std::free(codes);
  return first;
}

HotKeyRegistration XcbGlobalHotKeys::registerHotKey(HotKeyKey key, HotKeyId id) {
  if (connection_ == nullptr) return {kHotKeyStatusNoDisplay, std::nullopt};
  const auto keycode = keycodeOf(key);
  if (!keycode) return {kHotKeyStatusUnknownKey, std::nullopt};
  std::array<xcb_void_cookie_t, kLockVariants.size()> cookies{};
  // All four requests are sent before any result is awaited, which saves a round trip for each.
  for (size_t i = 0; i < kLockVariants.size(); ++i) {
    cookies[i] = xcb_grab_key_checked(connection_, 1, root_, kModifiers | kLockVariants[i],
                                      *keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  }
  int status = kHotKeyStatusOk;
  for (xcb_void_cookie_t cookie : cookies) {
    // The loop goes on after a failure because each cookie may hold an error of its own to free;
    // status keeps the first code.
    if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
      if (status == kHotKeyStatusOk) status = error->error_code;
      std::free(error);
    }
  }
  if (status != kHotKeyStatusOk) {
    // Another client holds some of the combinations: give back those we got.
    ungrab(*keycode, static_cast<int>(kLockVariants.size()));
    return {status, std::nullopt};
  }
  // The counter only grows, so a reference kept after its release does not come to name a later
  // grab.
  const std::uint64_t reference = nextReference_++;
  grabs_[reference] = Grab{*keycode, id};
  return {kHotKeyStatusOk, HotKeyReference{reference}};
}

void XcbGlobalHotKeys::ungrab(std::uint8_t keycode, int count) {
  for (int i = 0; i < count; ++i) {
    xcb_ungrab_key(connection_, keycode, root_, kModifiers | kLockVariants[size_t(i)]);
  }
  // Ungrab requests have no reply to wait for, so without the flush they could sit in the output
  // buffer and the keys would stay taken.
  xcb_flush(connection_);
}

void XcbGlobalHotKeys::unregisterHotKey(HotKeyReference reference) {
  const auto found = grabs_.find(reference.value);
  // An unknown or already released reference is ignored.
  if (found == grabs_.end()) return;
  const std::uint8_t keycode = found->second.keycode;
  grabs_.erase(found);
  if (connection_ != nullptr) ungrab(keycode, static_cast<int>(kLockVariants.size()));
}

bool XcbGlobalHotKeys::handleEvent(const void* message) {
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit of response_type tells that an event came through SendEvent; it is masked off
  // before the comparison.
  if ((event->response_type & ~0x80) != XCB_KEY_PRESS || !handler_) return false;
  const auto* press = static_cast<const xcb_key_press_event_t*>(message);
  // Control+Alt with NumLock arrives as 0x1c and becomes 0x0c, a match. With Shift added it is
  // 0x0d after the mask and is refused.
  const std::uint16_t state = press->state & kModifierBits & ~(XCB_MOD_MASK_LOCK | kNumLock);
  if (state != kModifiers) return false;
  for (const auto& [reference, grab] : grabs_) {
    if (grab.keycode == press->detail) {
      // Copied: the handler may unregister keys or remove itself.
      const PressHandler handler = handler_;
      // Returning at once ends the walk over grabs_, which the handler may have changed.
      return handler(grab.id);
    }
  }
  return false;
}

bool XcbGlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message,
                                         qintptr* /*result*/) {
  // The message may be cast to an xcb event only under this type name. A true result keeps the
  // event from Qt's own handling.
  if (eventType != "xcb_generic_event_t") return false;
  return handleEvent(message);
}

}  // namespace orvane::platform
