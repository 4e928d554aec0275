#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/desktop/global_hot_keys.h"

struct xcb_connection_t;
struct _XCBKeySymbols;  // xcb_key_symbols_t

namespace orvane::platform {

// Global hot keys on X11: each key is grabbed on the root window with Control+Alt, four times
// (with and without NumLock and CapsLock, which would otherwise change the modifier state), and
// presses are read from the application's own X connection. A desktop that grabbed the same
// combination first (workspace switching on Control+Alt+arrows, for instance) keeps it: that key
// fails with BadAccess (10). Without an X11 connection (Wayland, offscreen) installing the press
// handler fails. Main thread only.
class XcbGlobalHotKeys final : public GlobalHotKeys, private QAbstractNativeEventFilter {
 public:
  // The X connection of the running Qt application, when it has one.
  XcbGlobalHotKeys();
  // A connection of the caller's (tests); it must outlive this object. Presses are then fed
  // through handleEvent().
  explicit XcbGlobalHotKeys(xcb_connection_t* connection);
  ~XcbGlobalHotKeys() override;
  XcbGlobalHotKeys(const XcbGlobalHotKeys&) = delete;
  XcbGlobalHotKeys& operator=(const XcbGlobalHotKeys&) = delete;

  int installPressHandler(PressHandler handler) override;
  void removePressHandler() override;
  HotKeyRegistration registerHotKey(HotKeyKey key, HotKeyId id) override;
  void unregisterHotKey(HotKeyReference reference) override;

  // An xcb event: true when it was a press of one of the registered keys and the handler took it.
  bool handleEvent(const void* event);

 private:
  struct Grab {
    std::uint8_t keycode;
    HotKeyId id;
  };

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  std::optional<std::uint8_t> keycodeOf(HotKeyKey key);
  void ungrab(std::uint8_t keycode, int count);

  xcb_connection_t* connection_ = nullptr;
  std::uint32_t root_ = 0;
  _XCBKeySymbols* symbols_ = nullptr;
  PressHandler handler_;
  bool filterInstalled_ = false;
  std::uint64_t nextReference_ = 1;
  std::map<std::uint64_t, Grab> grabs_;
};

}  // namespace orvane::platform
