/*
 * Keeps the user's frame and the frame on screen apart, and derives the second from the first and
 * the reported need. Because growth starts from the user's frame and not from the grown one, a
 * smaller need also shrinks the bar back. Reports are gathered into one posted growth, which is
 * put off while the user holds the window.
 */
#include "ui/windows/caption_bar_sizer.h"

#include <cmath>

#include "model/display_frames.h"
#include "ui/windows/prompter_frames.h"

namespace orvane {

using platform::Rect;

CaptionBarSizer::CaptionBarSizer(Scheduler& scheduler, Window window)
    : scheduler_(scheduler),
      window_(std::move(window)),
      self_(std::make_shared<CaptionBarSizer*>(this)) {}

CaptionBarSizer::~CaptionBarSizer() { *self_ = nullptr; }

Rect CaptionBarSizer::visibleFor(const Rect& frame) const {
  return bestVisibleFrame(frame, window_.visibleFrames(), std::nullopt);
}

void CaptionBarSizer::placed(const Rect& frame) {
  userFrame_ = frame;
  lastAppliedSize_ = window_.frame().size();
  grow();
}

void CaptionBarSizer::reportNeed(double height) {
  // The comparison is with the last accepted need, so slow drift still counts: after 300, a report
  // of 300.6 is dropped but 301.2 is taken.
  if (!std::isfinite(height) || std::abs(height - need_) < 1) return;
  need_ = height;
  if (growthScheduled_) return;
  growthScheduled_ = true;
  // The task may run after the sizer is gone. It holds only a weak reference to the shared cell,
  // which the destructor also sets to null.
  std::weak_ptr<CaptionBarSizer*> weak = self_;
  scheduler_.post([weak] {
    const auto self = weak.lock();
    if (!self || !*self) return;
    (*self)->growthScheduled_ = false;
    (*self)->grow();
  });
}

void CaptionBarSizer::retryPending() {
  if (growthPending_) grow();
}

void CaptionBarSizer::grow() {
  if (window_.isUserInteracting()) {
    growthPending_ = true;
    return;
  }
  growthPending_ = false;
  if (!userFrame_) userFrame_ = window_.frame();
  const Rect target = expandedCaptionBarFrame(*userFrame_, need_, visibleFor(*userFrame_));
  if (!almostEqualFrames(target, window_.frame())) apply(target);
}

void CaptionBarSizer::apply(const Rect& frame) {
  applying_ = true;
  // A change reported from within setFrame meets applying_ in frameChanged and is not mistaken for
  // the user's.
  window_.setFrame(frame);
  applying_ = false;
  lastAppliedSize_ = window_.frame().size();
}

void CaptionBarSizer::frameChanged(bool liveResizing) {
  if (applying_) return;
  const Rect frame = window_.frame();
  userFrame_ = userBarFrameAfterUserChange(frame, userFrame_, lastAppliedSize_, liveResizing,
                                           visibleFor(frame));
  lastAppliedSize_ = frame.size();
  window_.saveUserFrame(*userFrame_);
}

}  // namespace orvane
