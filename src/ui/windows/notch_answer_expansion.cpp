/*
 * Splits an opening or closing in two steps: opening sets the large frame at once and posts the
 * state change, while closing changes the state at once and leaves the small frame to a timer.
 */
#include "ui/windows/notch_answer_expansion.h"

namespace orvane {

NotchAnswerExpansion::NotchAnswerExpansion(Scheduler& scheduler, NotchAnswerState& state,
                                           const NotchAnswerPlacement& placement,
                                           std::function<void(const platform::Rect&)> setFrame,
                                           std::function<bool()> hasPanel)
    : scheduler_(scheduler),
      state_(state),
      placement_(placement),
      setFrame_(std::move(setFrame)),
      hasPanel_(std::move(hasPanel)),
      self_(std::make_shared<NotchAnswerExpansion*>(this)) {}

// Callbacks still queued hold only a weak reference to this pointer, so they find it gone or null
// and do nothing.
NotchAnswerExpansion::~NotchAnswerExpansion() { *self_ = nullptr; }

void NotchAnswerExpansion::setExpanded(bool expanded) {
  if (!hasPanel_() || expanded == state_.isExpanded()) return;
  std::weak_ptr<NotchAnswerExpansion*> weak = self_;
  if (expanded) {
    shrink_ = {};
    setFrame_(placement_.frames().expanded);
    scheduler_.post([weak] {
      const auto self = weak.lock();
      if (self && *self) (*self)->state_.setExpanded(true);
    });
    return;
  }
  state_.setExpanded(false);
  shrink_ = scheduler_.after(kAnimation, [weak] {
    const auto self = weak.lock();
    if (!self || !*self) return;
    NotchAnswerExpansion& expansion = **self;
    // Asked again because the panel may have gone, or the page reopened, during the 300 ms.
    if (expansion.hasPanel_() && !expansion.state_.isExpanded()) {
      expansion.setFrame_(expansion.placement_.frames().collapsed);
    }
  });
}

}  // namespace orvane
