#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/scheduler.h"
#include "platform/desktop/rect.h"

namespace orvane {

// Grows the caption bar for the answer it shows and keeps the user's own frame apart from that
// growth. Main thread only.
class CaptionBarSizer {
 public:
  struct Window {
    std::function<platform::Rect()> frame;
    std::function<void(const platform::Rect&)> setFrame;
    std::function<std::vector<platform::Rect>()> visibleFrames;
    // A grip or drag in progress, or the left button held: growth waits.
    std::function<bool()> isUserInteracting;
    std::function<void(const platform::Rect&)> saveUserFrame;
  };

  // `scheduler` must outlive the sizer.
  CaptionBarSizer(Scheduler& scheduler, Window window);
  ~CaptionBarSizer();

  // The bar was placed at `frame` (saved or default): that is the user's frame.
  void placed(const platform::Rect& frame);
  // The content's needed height; many reports in one turn cause one growth.
  void reportNeed(double height);
  // Runs a growth that waited for the user, if any.
  void retryPending();
  // The window moved or was resized; the controller's own frame changes are ignored.
  void frameChanged(bool liveResizing);

  std::optional<platform::Rect> userFrame() const { return userFrame_; }
  bool isGrowthPending() const { return growthPending_; }

 private:
  void grow();
  void apply(const platform::Rect& frame);
  platform::Rect visibleFor(const platform::Rect& frame) const;

  Scheduler& scheduler_;
  Window window_;
  std::optional<platform::Rect> userFrame_;
  std::optional<platform::Size> lastAppliedSize_;
  double need_ = 0;
  bool growthPending_ = false;
  bool growthScheduled_ = false;
  bool applying_ = false;
  std::shared_ptr<CaptionBarSizer*> self_;
};

}  // namespace orvane
