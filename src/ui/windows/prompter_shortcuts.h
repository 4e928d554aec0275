#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <set>

#include "model/notch_answer_selection.h"
#include "ui/windows/notch_answer_hot_keys.h"
#include "ui/windows/reply_assistant.h"

namespace orvane {

class PrompterModel;

// The one set of global answer shortcuts shared by the two windows that show answers: the window
// shown last owns it, registers the hot keys through it and says what toggle and reveal do; each
// press becomes an action on the prompter (page the question bank, regenerate or deepen the
// answer, switch the tab). `available` tells the views which key hints to show. Main thread only.
class PrompterShortcuts final : public QObject {
  Q_OBJECT

 public:
  using Action = NotchAnswerHotKeyAction;

  // `service`, `scheduler` and `model` must outlive the set.
  PrompterShortcuts(platform::GlobalHotKeys& service, Scheduler& scheduler, PrompterModel& model,
                    QObject* parent = nullptr);
  ~PrompterShortcuts() override;

  // Takes the set over for `owner` (held weakly, as is `assistant`) and registers the keys.
  void install(QObject* owner, ReplyAssistant* assistant, std::function<void()> toggle,
               std::function<void()> reveal);
  // Only the current owner releases: a window hiding after the other took over changes nothing.
  void release(QObject* owner);

  void handle(Action action);
  // A signed step through the bank, wrapping at both ends.
  void page(int step);

  const std::set<Action>& available() const { return available_; }
  void setAvailable(const std::set<Action>& available);

  QObject* owner() const { return owner_; }
  ReplyAssistant* assistant() const { return assistant_; }
  NotchAnswerHotKeys& hotKeys() { return hotKeys_; }

 signals:
  void availableChanged();

 private:
  void selectTab(NotchAnswerTab tab);

  PrompterModel& model_;
  NotchAnswerHotKeys hotKeys_;
  std::set<Action> available_;
  QPointer<QObject> owner_;
  QPointer<ReplyAssistant> assistant_;
  std::function<void()> toggle_;
  std::function<void()> reveal_;
};

// The bank entry id that `step` leads to from the current hit: wraps at both ends; without a hit
// in the bank, the first entry for a forward step and the last for a backward one; none for an
// empty bank or a zero step.
std::optional<int> nextBankEntryId(const QList<int>& ids, std::optional<int> current, int step);

}  // namespace orvane
