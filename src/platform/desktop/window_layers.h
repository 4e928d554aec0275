#pragma once

class QWindow;

namespace orvane::platform {

// How the window manager layers one mapped top-level window of ours. Main thread; a request the
// window system cannot carry out is dropped.
class WindowLayers {
 public:
  virtual ~WindowLayers() = default;

  // Puts `window` in the layer above other programs' windows, or back among them, where the one
  // the user raised stays above it.
  virtual void setAbove(QWindow& window, bool above) = 0;
  // Puts `window` on top of its layer.
  virtual void raise(QWindow& window) = 0;
  // Has the window manager stack `window` as one of the application's windows instead of with
  // its transient parent: a window manager keeps a transient in its parent's layer, and a
  // panel's is above every program. Qt keeps the parent, for modality and placement.
  virtual void stackWithApplication(QWindow& window) = 0;
};

}  // namespace orvane::platform
