#pragma once

namespace orvane {

class ReplyAssistant;

// The answer windows as the notch shell sees them; the answer window controller implements it.
class AnswerDisplay {
 public:
  virtual ~AnswerDisplay() = default;
  // While yielding the notch answer panel is transparent, lets clicks through and does not page.
  virtual void setYieldingToShell(bool yielding) = 0;
  // The notch answer panel exists and is on screen.
  virtual bool isNotchPanelVisible() const = 0;
  // Shows the answers in the stored display form and hides the other form.
  virtual void showAnswerDisplay(ReplyAssistant* assistant) = 0;
};

}  // namespace orvane
