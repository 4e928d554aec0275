#pragma once

#include "platform/desktop/window_layers.h"

namespace orvane::platform {

// The layers on an EWMH window manager over xcb: `_NET_WM_STATE_ABOVE` changed through the
// root window, a raise through Qt's own request, and `WM_TRANSIENT_FOR` pointed at the
// application's client leader (the group of all its windows). Does nothing off X11.
class XcbWindowLayers final : public WindowLayers {
 public:
  void setAbove(QWindow& window, bool above) override;
  void raise(QWindow& window) override;
  void stackWithApplication(QWindow& window) override;
};

}  // namespace orvane::platform
