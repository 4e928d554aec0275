/*
 * Tells a view whether the window around it can be seen. The observer widget filters the events of
 * its top-level window and of the native window behind it, and passes them to the tracker as a few
 * simple kinds. The tracker does not trust an event for the answer: it posts one refresh to the
 * scheduler, reads the window's facts afresh there and reports only a difference. Closing is the
 * exception, remembered as a flag because the facts do not show it.
 */
#include "ui/windows/main_caption_window_observer.h"

#include <QEvent>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include "foundation/latency_trace.h"

namespace orvane {

// Default facts say exposed but not existing, so having no window gives false.
bool isCaptionWindowVisible(const CaptionWindowFacts& facts, bool isClosing) {
  const bool shown = facts.exists && facts.isVisible && !isClosing;
  if (!shown || facts.isMinimized) return false;
  return facts.isExposed && !facts.isApplicationHidden;
}

// `facts` is kept and called again on later events and refreshes, so whatever it captures must
// live as long as the tracker.
MainCaptionVisibilityTracker::MainCaptionVisibilityTracker(
    Scheduler& scheduler, std::function<CaptionWindowFacts()> facts)
    : scheduler_(scheduler), facts_(std::move(facts)) {}

// The closing flag belonged to the old window, and forgetting the last report makes the next
// refresh report even an unchanged value.
void MainCaptionVisibilityTracker::windowChanged() {
  isWindowClosing_ = false;
  lastReported_.reset();
  scheduleRefresh();
}

void MainCaptionVisibilityTracker::handle(CaptionWindowEvent event) {
  switch (event) {
    case CaptionWindowEvent::minimized:
      // X11 tells only that the window is minimised, never that it is about to be.
      latencyMark(QStringLiteral("main.minimize.begin"));
      latencyMark(QStringLiteral("main.minimized"));
      break;
    case CaptionWindowEvent::restored:
      latencyMark(QStringLiteral("main.restored"));
      break;
    case CaptionWindowEvent::willClose:
    case CaptionWindowEvent::other:
      break;
  }
  if (event == CaptionWindowEvent::willClose) {
    // The window is still shown when its close event arrives, so the facts alone would call it
    // visible.
    isWindowClosing_ = true;
  } else {
    const auto facts = facts_();
    // A later event that finds the window visible ends the closing state, which lets a window
    // shown again count as seen.
    if (facts.exists && facts.isVisible) isWindowClosing_ = false;
  }
  scheduleRefresh();
}

void MainCaptionVisibilityTracker::scheduleRefresh() {
  if (isRefreshScheduled_) return;
  isRefreshScheduled_ = true;
  // The posted task can outlive the tracker; the weak pointer expires with it and is checked
  // before any member is touched.
  scheduler_.post([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    refresh();
  });
}

void MainCaptionVisibilityTracker::refresh() {
  // Cleared first, so that an event raised from the callback below can schedule another refresh.
  isRefreshScheduled_ = false;
  const bool visible = isCaptionWindowVisible(facts_(), isWindowClosing_);
  // An empty optional equals neither true nor false, so a first value always gets through.
  if (lastReported_ == visible) return;
  latencyMark(QStringLiteral("main.visibility"), {},
              {{QStringLiteral("visible"), visible ? 1.0 : 0.0}});
  lastReported_ = visible;
  if (onVisibilityChange) onVisibilityChange(visible);
}

MainCaptionWindowObserver::MainCaptionWindowObserver(Scheduler& scheduler, QWidget* parent)
    : QWidget(parent), tracker_(scheduler, [this] { return facts(); }) {
  setFixedSize(0, 0);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Needed for a parent given at construction, as the event() override is not reached while the
  // base class is being built.
  watchWindow();
}

MainCaptionWindowObserver::~MainCaptionWindowObserver() {
  if (window_) window_->removeEventFilter(this);
  if (handle_) handle_->removeEventFilter(this);
  tracker_.onVisibilityChange = nullptr;
}

void MainCaptionWindowObserver::setOnVisibilityChange(std::function<void(bool)> action) {
  tracker_.onVisibilityChange = std::move(action);
}

void MainCaptionWindowObserver::watchWindow() {
  if (window_) window_->removeEventFilter(this);
  if (handle_) handle_->removeEventFilter(this);
  // A widget without a parent is its own window; that counts as having none.
  window_ = window() == this ? nullptr : window();
  handle_ = nullptr;
  if (window_) {
    window_->installEventFilter(this);
    if (QWindow* handle = window_->windowHandle()) {
      handle_ = handle;
      handle->installEventFilter(this);
    }
  }
  tracker_.windowChanged();
}

CaptionWindowFacts MainCaptionWindowObserver::facts() const {
  if (!window_) return {};
  const auto* handle = window_->windowHandle();
  return {.exists = true,
          .isVisible = window_->isVisible(),
          .isMinimized = window_->isMinimized(),
          .isExposed = handle == nullptr || handle->isExposed(),
          .isApplicationHidden = false};
}

bool MainCaptionWindowObserver::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) watchWindow();
  return QWidget::event(event);
}

bool MainCaptionWindowObserver::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    switch (event->type()) {
      case QEvent::WindowStateChange: {
        const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        const bool was = old.testFlag(Qt::WindowMinimized);
        const bool is = window_->isMinimized();
        // Compares old and new state: going from maximised to normal has neither minimised and
        // ends as `other`.
        tracker_.handle(!was && is   ? CaptionWindowEvent::minimized
                        : was && !is ? CaptionWindowEvent::restored
                                     : CaptionWindowEvent::other);
        break;
      }
      case QEvent::Close:
        tracker_.handle(CaptionWindowEvent::willClose);
        break;
      case QEvent::Show:
        // The native window exists from the first show on.
        if (!handle_ && window_->windowHandle()) {
          handle_ = window_->windowHandle();
          handle_->installEventFilter(this);
        }
        tracker_.handle(CaptionWindowEvent::other);
        break;
      case QEvent::Hide:
        tracker_.handle(CaptionWindowEvent::other);
        break;
      default:
        break;
    }
  } else if (watched == handle_ && event->type() == QEvent::Expose) {
    // Expose comes both when the window gains and when it loses exposure; the refresh reads which.
    tracker_.handle(CaptionWindowEvent::other);
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace orvane
