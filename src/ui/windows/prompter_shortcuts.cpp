/*
 * Turns global hot key presses into tab selections on the model, calls on the reply assistant and
 * the toggle and reveal callbacks. install() binds an owner with its assistant and callbacks and
 * registers the keys; handle() then dispatches each press until that same owner calls release().
 * The registered actions are mirrored in a set that signals only when it changes.
 */
#include "ui/windows/prompter_shortcuts.h"

#include "foundation/log.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/reply_assistant.h"

namespace orvane {

// Steps through the ids as a ring, and gives none for an empty list or a zero step.
std::optional<int> nextBankEntryId(const QList<int>& ids, std::optional<int> current, int step) {
  if (ids.isEmpty() || step == 0) return std::nullopt;
  const qsizetype count = ids.size();
  if (current) {
    if (const qsizetype at = ids.indexOf(*current); at >= 0) {
      // The remainder keeps the sign in C++, so count is added before the second one: with three
      // ids, stepping -1 from index 0 gives -1, then 2, the last id.
      return ids[((at + step) % count + count) % count];
    }
  }
  // Without a current id, or with one no longer listed, paging enters at the end it moves away
  // from: forward starts at the first id, backward at the last.
  return step > 0 ? ids.first() : ids.last();
}

PrompterShortcuts::PrompterShortcuts(platform::GlobalHotKeys& service, Scheduler& scheduler,
                                     PrompterModel& model, QObject* parent)
    : QObject(parent), model_(model), hotKeys_(service, scheduler) {}

PrompterShortcuts::~PrompterShortcuts() = default;

void PrompterShortcuts::install(QObject* owner, ReplyAssistant* assistant,
                                std::function<void()> toggle, std::function<void()> reveal) {
  owner_ = owner;
  assistant_ = assistant;
  toggle_ = std::move(toggle);
  reveal_ = std::move(reveal);
  // The callback holds a weak pointer, so a press arriving after this object is destroyed does
  // nothing.
  QPointer<PrompterShortcuts> self(this);
  hotKeys_.registerHotKeys([self](Action action) {
    if (self) self->handle(action);
  });
  setAvailable(hotKeys_.registered());
}

void PrompterShortcuts::release(QObject* owner) {
  // A former owner releasing late must not drop the keys of the one that installed after it. Null
  // is refused first, as it would match an owner that has already been destroyed.
  if (owner == nullptr || owner != owner_.data()) return;
  hotKeys_.unregisterAll();
  setAvailable({});
  owner_ = nullptr;
  toggle_ = nullptr;
  reveal_ = nullptr;
}

void PrompterShortcuts::setAvailable(const std::set<Action>& available) {
  if (available == available_) return;
  available_ = available;
  emit availableChanged();
}

void PrompterShortcuts::selectTab(NotchAnswerTab tab) {
  // A whole new selection: a shown rescue phrase closes even when the tab stays.
  model_.setSelection(NotchAnswerSelection{tab, std::nullopt});
}

void PrompterShortcuts::handle(Action action) {
  // Copies: an action may install or release the set.
  const auto run = [](const std::function<void()>& step) {
    if (step) step();
  };
  switch (action) {
    case Action::toggleExpanded:
      run(std::function<void()>(toggle_));
      return;
    case Action::previous:
    case Action::previousBracket:
      selectTab(NotchAnswerTab::answer);
      page(-1);
      return;
    case Action::next:
    case Action::nextBracket:
      selectTab(NotchAnswerTab::answer);
      page(1);
      return;
    case Action::generate:
      // Checked before the tab is switched, so a press that cannot generate leaves the selection
      // and a shown rescue phrase alone.
      if (!assistant_ || !assistant_->canRegenerateAnswer()) return;
      selectTab(NotchAnswerTab::answer);
      assistant_->regenerateAnswer();
      return;
    case Action::answerTab:
      selectTab(NotchAnswerTab::answer);
      run(std::function<void()>(reveal_));
      return;
    case Action::reverseQuestionsTab:
      selectTab(NotchAnswerTab::reverseQuestions);
      run(std::function<void()>(reveal_));
      return;
    case Action::cheatSheetTab:
      selectTab(NotchAnswerTab::cheatSheet);
      run(std::function<void()>(reveal_));
      return;
    case Action::deepen: {
      // Deepening needs a heard question, a shown answer and neither phase thinking; otherwise the
      // press changes nothing.
      if (!assistant_ || !assistant_->heardQuestion() || !assistant_->shownAnswerText() ||
          assistant_->phase().isThinking() || assistant_->rewritePhase().isThinking()) {
        return;
      }
      // The reveal callback may destroy the assistant or install another, so the one just checked
      // is held weakly and tested again before use.
      QPointer<ReplyAssistant> assistant = assistant_;
      selectTab(NotchAnswerTab::answer);
      run(std::function<void()>(reveal_));
      if (assistant) assistant->deepenAnswer();
      return;
    }
  }
}

void PrompterShortcuts::page(int step) {
  if (!assistant_) return;
  QList<int> ids;
  for (const AssistBankEntry& entry : assistant_->bankEntries()) ids.append(entry.id);
  // Pages relative to the entry currently hit. handle() passes only -1 or 1, so no target means
  // the bank is empty, which is logged below.
  if (const auto target = nextBankEntryId(ids, assistant_->hitEntryId(), step)) {
    assistant_->chooseBankEntry(*target);
    return;
  }
  log::info(QStringLiteral("NotchHotKey"),
            QStringLiteral("[NotchHotKey] page %1: bank is empty").arg(step));
}

}  // namespace orvane
