/*
 * Lets two timers compete to start the work: one runs from construction for the limit, the other
 * is set with no delay once the native window is exposed. Whichever fires first cancels the other,
 * and the emptied work_ makes the work run at most once.
 */
#include "app/after_first_frame.h"

#include <QEvent>
#include <QWidget>

namespace orvane {

AfterFirstFrame::AfterFirstFrame(Scheduler& scheduler, const QWidget* window, Duration limit,
                                 std::function<void()> work)
    : scheduler_(scheduler), work_(std::move(work)) {
  // Null until the widget has a native window; then only the limit starts the work.
  if (window != nullptr) window_ = window->windowHandle();
  limit_ = scheduler_.after(limit, [this] { run(); });
  if (window_ == nullptr) return;
  if (window_->isExposed()) {
    soon_ = scheduler_.after(Duration::zero(), [this] { run(); });
    return;
  }
  window_->installEventFilter(this);
}

AfterFirstFrame::~AfterFirstFrame() {
  if (window_ != nullptr) window_->removeEventFilter(this);
}

bool AfterFirstFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed() &&
      !soon_.isActive()) {
    // After this event: the window paints its frame in it.
    soon_ = scheduler_.after(Duration::zero(), [this] { run(); });
  }
  return false;
}

void AfterFirstFrame::run() {
  if (!work_) return;
  limit_.cancel();
  soon_.cancel();
  if (window_ != nullptr) window_->removeEventFilter(this);
  // Moved to a local first, so the callable outlives this object should the work destroy it.
  auto work = std::move(work_);
  work_ = nullptr;
  work();
}

}  // namespace orvane
