#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "foundation/scheduler.h"
#include "platform/desktop/global_hot_keys.h"

namespace orvane {

// The ten global answer shortcuts, Control+Alt with one key each. The raw value is the hot
// key's id; the declaration order is the order of registration.
enum class NotchAnswerHotKeyAction : std::uint32_t {
  toggleExpanded = 1,
  previous = 2,
  next = 3,
  generate = 4,
  previousBracket = 5,
  nextBracket = 6,
  answerTab = 7,
  reverseQuestionsTab = 8,
  cheatSheetTab = 9,
  deepen = 10,
};

QList<NotchAnswerHotKeyAction> allNotchAnswerHotKeyActions();
// 1 to 10; none for any other id.
std::optional<NotchAnswerHotKeyAction> notchAnswerHotKeyActionFromId(std::uint32_t id);
platform::HotKeyKey hotKeyKey(NotchAnswerHotKeyAction action);
// "Ctrl+Alt+N", "Ctrl+Alt+↑", "Ctrl+Alt+↓", "Ctrl+Alt+Return", "Ctrl+Alt+[", ... "Ctrl+Alt+D".
QString shortcutLabel(NotchAnswerHotKeyAction action);

// The registry of the global answer shortcuts: registers the ten keys, receives their presses
// and hands each pressed action to the handler given at registration, always on a later turn of
// the main loop. Presses go through one process-wide table from id to action, filled by the
// latest registration and emptied by unregistration. Diagnostic lines carry "[NotchHotKey] ".
// Main thread only.
class NotchAnswerHotKeys {
 public:
  using Action = NotchAnswerHotKeyAction;
  using Handler = std::function<void(Action)>;

  // The signature carried by every key of this registry ("VZRM").
  static constexpr std::uint32_t kSignature = 0x565a524d;

  // `service` and `scheduler` must outlive the registry.
  NotchAnswerHotKeys(platform::GlobalHotKeys& service, Scheduler& scheduler);
  ~NotchAnswerHotKeys();
  NotchAnswerHotKeys(const NotchAnswerHotKeys&) = delete;
  NotchAnswerHotKeys& operator=(const NotchAnswerHotKeys&) = delete;

  // Replaces any earlier registration of this registry by the ten keys; a key that fails is
  // left out while the others are still tried.
  void registerHotKeys(Handler handler);
  // Removes every key and the press handler; nothing to remove is fine.
  void unregisterAll();

  const std::set<Action>& registered() const { return registered_; }

  // The service's press handler: false for a press that is not this registry's.
  bool handlePress(platform::HotKeyId pressed);

 private:
  platform::GlobalHotKeys& service_;
  Scheduler& scheduler_;
  std::vector<platform::HotKeyReference> hotKeyRefs_;
  bool handlerInstalled_ = false;
  std::set<Action> registered_;
};

}  // namespace orvane
