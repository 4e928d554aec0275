/*
 * Picks the answer window for the stored display form, hiding the other one before showing it.
 */
#include "ui/windows/answer_display_router.h"

namespace orvane {

AnswerDisplayMode showAnswerDisplay(ReplyAssistant* assistant, const UserDefaults& defaults,
                                    const platform::ScreenList& screens, AnswerWindows& windows) {
  const AnswerDisplayMode mode = storedAnswerDisplayMode(defaults, screens);
  if (mode == AnswerDisplayMode::notch) {
    windows.hidePrompter();
    windows.showNotchAnswer(assistant);
  } else {
    // Every form but the notch shares the prompter, which learns from mode which one to take.
    windows.hideNotchAnswer();
    windows.showPrompter(mode, assistant);
  }
  return mode;
}

}  // namespace orvane
