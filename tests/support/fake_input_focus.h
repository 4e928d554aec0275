#pragma once

#include <QPointer>
#include <QWindow>
#include <vector>

#include "platform/desktop/input_focus.h"

namespace orvane::test {

// The window system's focus as a test scripts it: who holds it, the time of the latest press,
// and a direct focus that the "server" takes only when no later change holds. Records each
// direct focus asked for.
class FakeInputFocus final : public platform::InputFocus {
 public:
  struct Given {
    QPointer<QWindow> window;
    ServerTime time;
  };

  platform::FocusHolder holder() const override { return holder_; }
  ServerTime lastInputTime() const override { return lastInput_; }
  bool focus(QWindow& window, ServerTime time) override {
    given_.push_back({&window, time});
    if (time != kNoTime && time < lastChange_) return false;
    holder_ = platform::FocusHolder::us;
    return true;
  }

  // Scripting: the holder from now on; a press the server delivers at `time`; the time of the
  // latest focus change, before which a direct focus is ignored.
  void setHolder(platform::FocusHolder holder) { holder_ = holder; }
  void press(ServerTime time) { lastInput_ = time; }
  void setLastChange(ServerTime time) { lastChange_ = time; }

  const std::vector<Given>& given() const { return given_; }

 private:
  platform::FocusHolder holder_ = platform::FocusHolder::nobody;
  ServerTime lastInput_ = kNoTime;
  ServerTime lastChange_ = kNoTime;
  std::vector<Given> given_;
};

}  // namespace orvane::test
