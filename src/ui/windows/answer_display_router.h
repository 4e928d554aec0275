#pragma once

#include "model/answer_display_mode.h"
#include "platform/desktop/screen_list.h"

namespace orvane {

class ReplyAssistant;
class UserDefaults;

// The two answer windows as the router drives them.
class AnswerWindows {
 public:
  virtual ~AnswerWindows() = default;
  virtual void showPrompter(AnswerDisplayMode mode, ReplyAssistant* assistant) = 0;
  virtual void hidePrompter() = 0;
  virtual void showNotchAnswer(ReplyAssistant* assistant) = 0;
  virtual void hideNotchAnswer() = 0;
};

// Shows the answers in the stored display form and takes the other form down first, so only
// one of the two windows is ever on screen. Returns the form shown.
AnswerDisplayMode showAnswerDisplay(ReplyAssistant* assistant, const UserDefaults& defaults,
                                    const platform::ScreenList& screens, AnswerWindows& windows);

}  // namespace orvane
