#pragma once

#include <cstdint>

class QWindow;

namespace orvane::platform {

// Who holds the keyboard on the window system.
enum class FocusHolder {
  // Nobody: the root, no window, the pointer's window or the window manager's own window.
  nobody,
  // A window of this application.
  us,
  // Another program's window.
  other,
};

// The window system's keyboard focus as the keyboard keeper asks it: who holds it, when the user
// last pressed a key or a button in one of our windows, and a direct focus that yields to any
// later focus change. Main thread.
class InputFocus {
 public:
  // A server time; none for "the server's present time".
  using ServerTime = std::uint32_t;
  static constexpr ServerTime kNoTime = 0;

  virtual ~InputFocus() = default;

  // Asks the window system now.
  virtual FocusHolder holder() const = 0;
  // The server time of the latest key or button press, or request to close a window, that
  // reached one of our windows; kNoTime before the first.
  virtual ServerTime lastInputTime() const = 0;
  // Focuses `window` as of `time`, which must be viewable, without the window manager (which
  // never focuses a window that does not take the focus). The server ignores it when the focus
  // changed after `time`. Whether `window` has the focus afterwards.
  virtual bool focus(QWindow& window, ServerTime time) = 0;
};

}  // namespace orvane::platform
