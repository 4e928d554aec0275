#pragma once

#include <QObject>
#include <functional>

#include "foundation/scheduler.h"
#include "ui/design/scroll_edges.h"
#include "ui/notch/caption_feed_viewport.h"

class QScrollArea;

namespace orvane {

// The feed's scroll view for the viewport machine: maps scroll-bar drags and wheel bursts to
// scroll phases, tells the program's scrolls from the user's, and reports metrics.
class CaptionFeedScrollAdapter : public QObject, public CaptionFeedScrollPort {
 public:
  static constexpr double kWheelIdleSeconds = 0.15;

  CaptionFeedScrollAdapter(QScrollArea& area, Scheduler& scheduler);
  // The machine to drive; set once it exists (it needs this port first).
  void setViewport(CaptionFeedViewport* viewport) { viewport_ = viewport; }
  // Runs after each report to the machine, so the view can show what it decided.
  void setReported(std::function<void()> reported) { reported_ = std::move(reported); }

  bool isUserPositioned() const override { return userPositioned_; }
  void scrollToBottom(Animation animation) override;
  void scrollToOffset(double offsetY) override;

  CaptionFeedScrollMetrics metrics() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setPhase(CaptionFeedScrollPhase phase);
  void reportMetrics();

  QScrollArea& area_;
  Scheduler& scheduler_;
  CaptionFeedViewport* viewport_ = nullptr;
  CaptionFeedScrollPhase phase_ = CaptionFeedScrollPhase::idle;
  bool userPositioned_ = false;
  UserScrollWatch* scrolls_ = nullptr;
  TimerHandle wheelIdle_;
  std::function<void()> reported_;
};

}  // namespace orvane
