#pragma once

#include <functional>
#include <memory>

#include "foundation/scheduler.h"
#include "platform/desktop/rect.h"
#include "ui/windows/notch_answer_placement.h"
#include "ui/windows/notch_answer_state.h"

namespace orvane {

// Opens and closes the notch answer page so the panel never clips it: the panel grows before
// the content opens and shrinks only after the content has closed. Main thread only.
class NotchAnswerExpansion {
 public:
  // How long the content's open and close animation runs.
  static constexpr Duration kAnimation = std::chrono::milliseconds(300);

  // All must outlive the expansion; `setFrame` applies a panel frame, `hasPanel` says whether
  // the panel exists.
  NotchAnswerExpansion(Scheduler& scheduler, NotchAnswerState& state,
                       const NotchAnswerPlacement& placement,
                       std::function<void(const platform::Rect&)> setFrame,
                       std::function<bool()> hasPanel);
  ~NotchAnswerExpansion();

  void setExpanded(bool expanded);
  void toggle() { setExpanded(!state_.isExpanded()); }

 private:
  Scheduler& scheduler_;
  NotchAnswerState& state_;
  const NotchAnswerPlacement& placement_;
  std::function<void(const platform::Rect&)> setFrame_;
  std::function<bool()> hasPanel_;
  TimerHandle shrink_;
  std::shared_ptr<NotchAnswerExpansion*> self_;
};

}  // namespace orvane
