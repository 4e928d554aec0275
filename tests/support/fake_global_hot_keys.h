#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/desktop/global_hot_keys.h"

namespace orvane::test {

// Global hot keys the test scripts: which install or key fails and with what status, and
// presses fed in by press(). Records what is registered now.
class FakeGlobalHotKeys : public platform::GlobalHotKeys {
 public:
  struct Registered {
    platform::HotKeyKey key;
    platform::HotKeyId id;
  };

  int installPressHandler(PressHandler handler) override;
  void removePressHandler() override;
  platform::HotKeyRegistration registerHotKey(platform::HotKeyKey key,
                                              platform::HotKeyId id) override;
  void unregisterHotKey(platform::HotKeyReference reference) override;

  // Scripting: the status of the next installs, and of every registration of `key`.
  void failInstall(int status) { installStatus_ = status; }
  void failKey(platform::HotKeyKey key, int status) { keyStatus_[key] = status; }

  // A press as the desktop delivers it: the handler's answer, or none without a handler.
  std::optional<bool> press(platform::HotKeyId id);
  // A press of a registered key (by its key): none when the key is not registered.
  std::optional<bool> pressKey(platform::HotKeyKey key);

  bool hasHandler() const { return static_cast<bool>(handler_); }
  std::vector<Registered> registered() const;
  int installCount() const { return installCount_; }

 private:
  PressHandler handler_;
  int installStatus_ = platform::kHotKeyStatusOk;
  int installCount_ = 0;
  std::map<platform::HotKeyKey, int> keyStatus_;
  std::uint64_t nextReference_ = 1;
  std::map<std::uint64_t, Registered> registered_;
};

}  // namespace orvane::test
