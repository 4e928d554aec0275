/*
 * Holds registrations under growing reference numbers and passes scripted presses to the one
 * installed handler. pressKey finds the id of a registered key and goes through press, which
 * itself does not check that the id is registered.
 */
#include "fake_global_hot_keys.h"

namespace orvane::test {

int FakeGlobalHotKeys::installPressHandler(PressHandler handler) {
  ++installCount_;
  // A failed install is counted, but leaves an earlier handler in place.
  if (installStatus_ != platform::kHotKeyStatusOk) return installStatus_;
  handler_ = std::move(handler);
  return platform::kHotKeyStatusOk;
}

void FakeGlobalHotKeys::removePressHandler() { handler_ = nullptr; }

platform::HotKeyRegistration FakeGlobalHotKeys::registerHotKey(platform::HotKeyKey key,
                                                               platform::HotKeyId id) {
  // A key scripted to fail uses up no reference number and is not registered.
  if (const auto failing = keyStatus_.find(key); failing != keyStatus_.end()) {
    return {failing->second, std::nullopt};
  }
  const std::uint64_t reference = nextReference_++;
  registered_[reference] = Registered{key, id};
  return {platform::kHotKeyStatusOk, platform::HotKeyReference{reference}};
}

void FakeGlobalHotKeys::unregisterHotKey(platform::HotKeyReference reference) {
  registered_.erase(reference.value);
}

std::optional<bool> FakeGlobalHotKeys::press(platform::HotKeyId id) {
  if (!handler_) return std::nullopt;
  // Calls a copy, so the handler may remove or replace itself during the press without destroying
  // the function that is running.
  const PressHandler handler = handler_;
  return handler(id);
}

std::optional<bool> FakeGlobalHotKeys::pressKey(platform::HotKeyKey key) {
  // The map runs in reference order, so the earliest registration of a key wins.
  for (const auto& [reference, entry] : registered_) {
    if (entry.key == key) return press(entry.id);
  }
  return std::nullopt;
}

std::vector<FakeGlobalHotKeys::Registered> FakeGlobalHotKeys::registered() const {
  std::vector<Registered> all;
  for (const auto& [reference, entry] : registered_) all.push_back(entry);
  return all;
}

}  // namespace orvane::test
