/*
 * Maps the prompter's tabs to and from their names through one table and toggles the opened rescue
 * phrase.
 */
#include "model/notch_answer_selection.h"

#include "foundation/raw_values.h"

namespace orvane {

namespace {

constexpr auto kRawValues = std::to_array<RawValue<NotchAnswerTab>>({
    {NotchAnswerTab::answer, u"回答"},
    {NotchAnswerTab::reverseQuestions, u"逆質問"},
    {NotchAnswerTab::cheatSheet, u"速查"},
});

}  // namespace

QString toRaw(NotchAnswerTab tab) { return rawValueOf(kRawValues, tab); }

std::optional<NotchAnswerTab> notchAnswerTabFromRaw(const QString& raw) {
  return valueOfRaw(kRawValues, raw);
}

void NotchAnswerSelection::toggleRescue(const std::optional<NotchRescuePhrase>& phrase) {
  // Whole phrases are compared, so a phrase that shares just the label replaces the shown one.
  if (rescue && phrase && *rescue == *phrase) {
    rescue.reset();
  } else {
    rescue = phrase;
  }
}

}  // namespace orvane
