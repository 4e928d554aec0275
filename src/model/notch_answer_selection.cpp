#include "model/notch_answer_selection.h"

namespace orvane {

QString toRaw(NotchAnswerTab tab) {
  switch (tab) {
    case NotchAnswerTab::answer:
      return QStringLiteral("回答");
    case NotchAnswerTab::reverseQuestions:
      return QStringLiteral("逆質問");
    case NotchAnswerTab::cheatSheet:
      return QStringLiteral("速查");
  }
  return {};
}

std::optional<NotchAnswerTab> notchAnswerTabFromRaw(const QString& raw) {
  for (NotchAnswerTab tab : allNotchAnswerTabs()) {
    if (toRaw(tab) == raw) return tab;
  }
  return std::nullopt;
}

void NotchAnswerSelection::toggleRescue(const std::optional<NotchRescuePhrase>& phrase) {
  if (rescue && phrase && *rescue == *phrase) {
    rescue.reset();
  } else {
    rescue = phrase;
  }
}

}  // namespace orvane
