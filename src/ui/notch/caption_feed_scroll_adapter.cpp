/*
 * Translates what happens to a scroll area into phases and metrics for the viewport machine, and
 * carries out the scrolls the machine asks for. Wheel events and slider presses start a phase, a
 * timer or the slider's release ends it, and changes of the bar's value or range send metrics.
 */
#include "ui/notch/caption_feed_scroll_adapter.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

namespace orvane {

CaptionFeedScrollAdapter::CaptionFeedScrollAdapter(QScrollArea& area, Scheduler& scheduler)
    : area_(area), scheduler_(scheduler) {
  QScrollBar* bar = area_.verticalScrollBar();
  // Qt delivers wheel events to the viewport widget, so the filter has to sit there.
  area_.viewport()->installEventFilter(this);
  connect(bar, &QScrollBar::sliderPressed, this,
          [this] { setPhase(CaptionFeedScrollPhase::interacting); });
  connect(bar, &QScrollBar::sliderReleased, this,
          [this] { setPhase(CaptionFeedScrollPhase::idle); });
  // Connected first: a user's move is known before its metrics are reported.
  scrolls_ = new UserScrollWatch(
      *bar, [this] { userPositioned_ = true; }, this);
  connect(bar, &QScrollBar::valueChanged, this, [this] { reportMetrics(); });
  connect(bar, &QScrollBar::rangeChanged, this, [this] { reportMetrics(); });
}

CaptionFeedScrollMetrics CaptionFeedScrollAdapter::metrics() const {
  const QScrollBar* bar = area_.verticalScrollBar();
  return {static_cast<double>(bar->value()), static_cast<double>(bar->minimum()),
          static_cast<double>(std::max(bar->minimum(), bar->maximum()))};
}

void CaptionFeedScrollAdapter::reportMetrics() {
  if (viewport_) {
    viewport_->metricsChanged(metrics());
  }
  if (reported_) {
    reported_();
  }
}

void CaptionFeedScrollAdapter::scrollToBottom(Animation) {
  // The ease-out is drawn by the widget; the position is reached at once either way.
  scrollToOffset(area_.verticalScrollBar()->maximum());
}

void CaptionFeedScrollAdapter::scrollToOffset(double offsetY) {
  // Cleared before the bar moves, because the move can report metrics at once and the machine then
  // reads this flag; a stale true would end a restoration.
  userPositioned_ = false;
  // The bar takes whole numbers. Rounding shifts a target by at most 0.5, which is within
  // kCaptionFeedRestoreTolerance, so it does not cause another restoring scroll.
  scrolls_->setValue(static_cast<int>(std::lround(offsetY)));
}

bool CaptionFeedScrollAdapter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_.viewport() && event->type() == QEvent::Wheel) {
    // Only the first event of a burst reports the phase; later ones just restart the wait.
    if (phase_ != CaptionFeedScrollPhase::tracking) {
      setPhase(CaptionFeedScrollPhase::tracking);
    }
    // A burst ends 150 ms after its last wheel event.
    wheelIdle_ = scheduler_.after(secondsToDuration(kWheelIdleSeconds),
                                  [this] { setPhase(CaptionFeedScrollPhase::idle); });
  }
  // The base filter lets the event through, so the area still scrolls, after the tracking phase
  // has been set.
  return QObject::eventFilter(watched, event);
}

void CaptionFeedScrollAdapter::setPhase(CaptionFeedScrollPhase phase) {
  phase_ = phase;
  if (viewport_) {
    viewport_->phaseChanged(phase);
  }
  if (reported_) {
    reported_();
  }
}

}  // namespace orvane
