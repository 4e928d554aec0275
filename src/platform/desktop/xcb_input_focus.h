#pragma once

#include <QAbstractNativeEventFilter>

#include "platform/desktop/input_focus.h"

namespace orvane::platform {

// The input focus on X11 through Qt's own xcb connection: GetInputFocus, SetInputFocus with the
// given time, and the times of the key and button presses (core and XInput 2) and the window
// manager's close requests that Qt reads for our windows. Without an X11 display nobody holds
// the focus and nothing is focused. Main thread.
class XcbInputFocus final : public InputFocus, private QAbstractNativeEventFilter {
 public:
  XcbInputFocus();
  ~XcbInputFocus() override;
  XcbInputFocus(const XcbInputFocus&) = delete;
  XcbInputFocus& operator=(const XcbInputFocus&) = delete;

  FocusHolder holder() const override;
  ServerTime lastInputTime() const override { return lastInput_; }
  bool focus(QWindow& window, ServerTime time) override;

 private:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  struct Connection;
  Connection* connection_ = nullptr;
  ServerTime lastInput_ = kNoTime;
};

}  // namespace orvane::platform
