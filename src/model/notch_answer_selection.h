#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "model/notch_rescue_phrase.h"

namespace orvane {

// The prompter's tabs. The raw values are the tab names.
enum class NotchAnswerTab { answer, reverseQuestions, cheatSheet };

inline QList<NotchAnswerTab> allNotchAnswerTabs() {
  return {NotchAnswerTab::answer, NotchAnswerTab::reverseQuestions, NotchAnswerTab::cheatSheet};
}

// "回答", "逆質問", "速查".
QString toRaw(NotchAnswerTab tab);
std::optional<NotchAnswerTab> notchAnswerTabFromRaw(const QString& raw);

// What the prompter shows besides the answer; kept by the prompter model, not stored.
struct NotchAnswerSelection {
  NotchAnswerTab tab = NotchAnswerTab::answer;
  std::optional<NotchRescuePhrase> rescue;  // the phrase shown opened

  bool operator==(const NotchAnswerSelection&) const = default;

  // A tap on a phrase button: closes the phrase when it is the one shown, else shows it (none
  // closes whatever is shown).
  void toggleRescue(const std::optional<NotchRescuePhrase>& phrase);
};

}  // namespace orvane
