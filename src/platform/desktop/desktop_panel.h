#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

#include "platform/desktop/rect.h"

namespace orvane::platform {

// Which of our windows a click landed in: none, or an id that a panel reports as its own.
// Menus, popups and dialogs of ours are told apart: they belong to the window that opened them.
struct LocalClick {
  quintptr windowId = 0;
  bool isTransient = false;
};

// One window of the shell: a frameless panel on every workspace, outside the task bar, above
// normal windows, shown without taking the focus unless activated. Frames are global y-up
// points. Main thread only.
class DesktopPanel {
 public:
  virtual ~DesktopPanel() = default;

  virtual quintptr windowId() const = 0;
  virtual Rect frame() const = 0;
  virtual void setFrame(const Rect& frame) = 0;
  // Shows the panel in front of the other windows without focusing it.
  virtual void orderFront() = 0;
  // Shows the panel in front and gives it the keyboard focus.
  virtual void activate() = 0;
  // Gives the keyboard focus back to the window that had it before.
  virtual void deactivate() = 0;
  virtual void orderOut() = 0;
  virtual bool isVisible() const = 0;
  // Whether the panel may take the keyboard focus.
  virtual void setAllowsFocus(bool allows) = 0;
  virtual bool allowsFocus() const = 0;
  virtual void setOpacity(double opacity) = 0;
  virtual void setClickThrough(bool clickThrough) = 0;
  // Escape while the panel has the focus.
  std::function<void()> onCancel;
};

// Removes its monitor when destroyed.
class MonitorToken {
 public:
  virtual ~MonitorToken() = default;
};

// The pointer and the mouse-down monitors. Main thread only.
class PointerEvents {
 public:
  virtual ~PointerEvents() = default;
  // Where the pointer is now, in global y-up points.
  virtual std::pair<double, double> location() const = 0;
  // Mouse-downs in our own windows; the handler never consumes them.
  virtual std::unique_ptr<MonitorToken> monitorLocalClicks(
      std::function<void(const LocalClick&)> handler) = 0;
  // Mouse-downs anywhere outside our windows.
  virtual std::unique_ptr<MonitorToken> monitorOutsideClicks(std::function<void()> handler) = 0;
};

}  // namespace orvane::platform
