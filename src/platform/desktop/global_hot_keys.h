#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace orvane::platform {

// The keys a global hot key can use, each pressed with Control and Alt.
enum class HotKeyKey { n, up, down, returnKey, bracketLeft, bracketRight, one, two, three, d };

// What a registration carries besides its key: a signature telling whose key it is, and an id.
struct HotKeyId {
  std::uint32_t signature = 0;
  std::uint32_t id = 0;

  bool operator==(const HotKeyId&) const = default;
};

// Stands for one registered key until it is unregistered.
struct HotKeyReference {
  std::uint64_t value = 0;

  bool operator==(const HotKeyReference&) const = default;
};

// Status values: 0 is success. Others are the back-end's own (X11 error codes, for instance
// 10 when another client holds the key); these two are common to every back-end.
inline constexpr int kHotKeyStatusOk = 0;
inline constexpr int kHotKeyStatusNoDisplay = -1;   // no desktop connection to grab keys on
inline constexpr int kHotKeyStatusUnknownKey = -2;  // the keyboard has no key for the symbol

struct HotKeyRegistration {
  int status = kHotKeyStatusOk;
  std::optional<HotKeyReference> reference;  // set exactly on success
};

// System-wide keyboard shortcuts that reach the application while another one is in front.
// One press handler at a time; presses arrive on the main thread, each as the id it was
// registered with; the handler returns whether the press was its own (an unhandled press is
// passed on). Main thread only.
class GlobalHotKeys {
 public:
  using PressHandler = std::function<bool(HotKeyId)>;

  virtual ~GlobalHotKeys() = default;

  // Installs the one press handler; a status other than 0 means no handler is installed (no
  // desktop connection: a Wayland session or the offscreen platform).
  virtual int installPressHandler(PressHandler handler) = 0;
  virtual void removePressHandler() = 0;
  // Registers `key` with Control+Alt under `id`.
  virtual HotKeyRegistration registerHotKey(HotKeyKey key, HotKeyId id) = 0;
  // Unknown or already removed references are ignored.
  virtual void unregisterHotKey(HotKeyReference reference) = 0;
};

}  // namespace orvane::platform
