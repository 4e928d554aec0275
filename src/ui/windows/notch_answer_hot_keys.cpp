/*
 * Turns global key presses into calls of one handler. Registration installs a press handler with
 * the service, then registers one key per action and stores a closure for it in a process-wide
 * table under the action's id. A press comes back with that id; handlePress checks the signature
 * and posts a step that looks the id up in the table later. The id ties all of this together, so
 * the enum values, the id range check and both switches have to agree.
 */
#include "ui/windows/notch_answer_hot_keys.h"

#include <map>

#include "foundation/log.h"

namespace orvane {

namespace {

const QString kLogCategory = QStringLiteral("NotchHotKey");

// One table for the process: a press reaches whatever the latest registration put there.
std::map<std::uint32_t, std::function<void()>>& pressTable() {
  // Built on first use, so it does not depend on the order in which static objects are
  // initialised.
  static std::map<std::uint32_t, std::function<void()>> table;
  return table;
}

void writeLine(const QString& text) {
  log::info(kLogCategory, QStringLiteral("[NotchHotKey] ") + text);
}

}  // namespace

// Registration walks this list, so an action missing here gets no key, and the order here is the
// order the keys are claimed in.
QList<NotchAnswerHotKeyAction> allNotchAnswerHotKeyActions() {
  using A = NotchAnswerHotKeyAction;
  return {A::toggleExpanded,  A::previous,    A::next,      A::generate,
          A::previousBracket, A::nextBracket, A::answerTab, A::reverseQuestionsTab,
          A::cheatSheetTab,   A::deepen};
}

// The cast is valid only because the enum values run from 1 to 10 without a gap; a new action has
// to move the upper bound as well.
std::optional<NotchAnswerHotKeyAction> notchAnswerHotKeyActionFromId(std::uint32_t id) {
  if (id < 1 || id > 10) return std::nullopt;
  return static_cast<NotchAnswerHotKeyAction>(id);
}

platform::HotKeyKey hotKeyKey(NotchAnswerHotKeyAction action) {
  using K = platform::HotKeyKey;
  switch (action) {
    case NotchAnswerHotKeyAction::toggleExpanded:
      return K::n;
    case NotchAnswerHotKeyAction::previous:
      return K::up;
    case NotchAnswerHotKeyAction::next:
      return K::down;
    case NotchAnswerHotKeyAction::generate:
      return K::returnKey;
    case NotchAnswerHotKeyAction::previousBracket:
      return K::bracketLeft;
    case NotchAnswerHotKeyAction::nextBracket:
      return K::bracketRight;
    case NotchAnswerHotKeyAction::answerTab:
      return K::one;
    case NotchAnswerHotKeyAction::reverseQuestionsTab:
      return K::two;
    case NotchAnswerHotKeyAction::cheatSheetTab:
      return K::three;
    case NotchAnswerHotKeyAction::deepen:
      return K::d;
  }
  // Reached only by a value outside the ten enumerators.
  return K::n;
}

// Builds text for the log only from the action; it is not derived from hotKeyKey, so a changed key
// has to be changed in both switches.
QString shortcutLabel(NotchAnswerHotKeyAction action) {
  QString key;
  switch (action) {
    case NotchAnswerHotKeyAction::toggleExpanded:
      key = QStringLiteral("N");
      break;
    case NotchAnswerHotKeyAction::previous:
      key = QStringLiteral("↑");
      break;
    case NotchAnswerHotKeyAction::next:
      key = QStringLiteral("↓");
      break;
    case NotchAnswerHotKeyAction::generate:
      key = QStringLiteral("Return");
      break;
    case NotchAnswerHotKeyAction::previousBracket:
      key = QStringLiteral("[");
      break;
    case NotchAnswerHotKeyAction::nextBracket:
      key = QStringLiteral("]");
      break;
    case NotchAnswerHotKeyAction::answerTab:
      key = QStringLiteral("1");
      break;
    case NotchAnswerHotKeyAction::reverseQuestionsTab:
      key = QStringLiteral("2");
      break;
    case NotchAnswerHotKeyAction::cheatSheetTab:
      key = QStringLiteral("3");
      break;
    case NotchAnswerHotKeyAction::deepen:
      key = QStringLiteral("D");
      break;
  }
  return QStringLiteral("Ctrl+Alt+") + key;
}

NotchAnswerHotKeys::NotchAnswerHotKeys(platform::GlobalHotKeys& service, Scheduler& scheduler)
    : service_(service), scheduler_(scheduler) {}

NotchAnswerHotKeys::~NotchAnswerHotKeys() {
  // A registry that holds nothing leaves the table alone, because unregisterAll empties it for the
  // whole process and would drop another registry's entries.
  if (handlerInstalled_ || !hotKeyRefs_.empty()) unregisterAll();
}

void NotchAnswerHotKeys::registerHotKeys(Handler handler) {
  // Clearing first means that a failed install below leaves nothing of the earlier registration
  // behind.
  unregisterAll();
  // The closure holds `this`, so the handler has to be removed before the registry goes away; the
  // destructor sees to that.
  const int installed = service_.installPressHandler(
      [this](platform::HotKeyId pressed) { return handlePress(pressed); });
  if (installed != platform::kHotKeyStatusOk) {
    writeLine(QStringLiteral("install handler → %1 (including %2)")
                  .arg(installed)
                  .arg(shortcutLabel(Action::deepen)));
    return;
  }
  handlerInstalled_ = true;
  for (Action action : allNotchAnswerHotKeyActions()) {
    const auto id = static_cast<std::uint32_t>(action);
    const platform::HotKeyRegistration registration =
        service_.registerHotKey(hotKeyKey(action), {kSignature, id});
    writeLine(
        QStringLiteral("register %1 → %2").arg(shortcutLabel(action)).arg(registration.status));
    // A key counts as registered only with both an OK status and a reference, since the reference
    // is what unregisterAll needs to release it. A failed key gets no table entry, and the loop
    // goes on to the next.
    if (registration.status != platform::kHotKeyStatusOk || !registration.reference) continue;
    hotKeyRefs_.push_back(*registration.reference);
    registered_.insert(action);
    // Each entry owns a copy of the handler and its action and does not refer to the registry.
    pressTable()[id] = [handler, action] { handler(action); };
  }
}

// Releases the keys first, then the press handler, then the table. A press that was queued before
// this still runs its step, finds no entry and only writes its log line.
void NotchAnswerHotKeys::unregisterAll() {
  for (const platform::HotKeyReference& reference : hotKeyRefs_) {
    service_.unregisterHotKey(reference);
  }
  hotKeyRefs_.clear();
  registered_.clear();
  // Removes the handler only if this registry installed it, so calling this twice or while idle
  // does not touch the service's handler.
  if (handlerInstalled_) {
    service_.removePressHandler();
    handlerInstalled_ = false;
  }
  pressTable().clear();
}

bool NotchAnswerHotKeys::handlePress(platform::HotKeyId pressed) {
  // Only the signature decides whose press this is; an unknown id under the right signature is
  // still claimed and is sorted out in the posted step.
  if (pressed.signature != kSignature) return false;
  const std::uint32_t id = pressed.id;
  // Never act inside the service's handler: the action runs on a later turn. The table is
  // process-wide, so the queued step needs nothing of this registry.
  scheduler_.post([id] {
    const auto action = notchAnswerHotKeyActionFromId(id);
    writeLine(
        QStringLiteral("pressed %1").arg(action ? shortcutLabel(*action) : QString::number(id)));
    const auto& table = pressTable();
    const auto entry = table.find(id);
    if (entry == table.end()) return;
    // Runs a copy because the handler may register or unregister keys, which clears the table and
    // would destroy the function while it is running.
    const std::function<void()> run = entry->second;
    run();
  });
  return true;
}

}  // namespace orvane
