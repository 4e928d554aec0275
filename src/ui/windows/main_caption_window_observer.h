#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "foundation/scheduler.h"

namespace orvane {

// What can be read of the window a caption view sits in.
struct CaptionWindowFacts {
  bool exists = false;
  bool isVisible = false;  // shown (mapped)
  bool isMinimized = false;
  // Exposed, as far as the display server tells: X11 reports occlusion only where the
  // compositor does, so a mapped, exposed window counts as seen.
  bool isExposed = true;
  bool isApplicationHidden = false;
};

enum class CaptionWindowEvent { minimized, restored, willClose, other };

// Seen by the user: shown, not closing, not minimised, exposed, and the application not hidden.
bool isCaptionWindowVisible(const CaptionWindowFacts& facts, bool isClosing);

// Decides and reports whether the caption window is really visible: any number of window events
// in one turn of the main loop cause one refresh, and only a first value or a change is
// reported, with the "main.*" latency marks. Main thread only.
class MainCaptionVisibilityTracker {
 public:
  MainCaptionVisibilityTracker(Scheduler& scheduler, std::function<CaptionWindowFacts()> facts);

  // Called with each newly reported visibility.
  std::function<void(bool)> onVisibilityChange;

  // The view moved to another window (or none): everything is learnt afresh.
  void windowChanged();
  void handle(CaptionWindowEvent event);

  std::optional<bool> lastReportedVisibility() const { return lastReported_; }
  bool isRefreshScheduled() const { return isRefreshScheduled_; }

 private:
  void scheduleRefresh();
  void refresh();

  Scheduler& scheduler_;
  std::function<CaptionWindowFacts()> facts_;
  std::optional<bool> lastReported_;
  bool isRefreshScheduled_ = false;
  bool isWindowClosing_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A zero-size widget that a view places among its children to learn whether its window is seen:
// it watches the window it sits in (shown, hidden, minimised, restored, exposed, closing) and
// reports through `onVisibilityChange`.
class MainCaptionWindowObserver : public QWidget {
 public:
  explicit MainCaptionWindowObserver(Scheduler& scheduler, QWidget* parent = nullptr);
  ~MainCaptionWindowObserver() override;

  void setOnVisibilityChange(std::function<void(bool)> action);
  const MainCaptionVisibilityTracker& tracker() const { return tracker_; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watchWindow();
  CaptionWindowFacts facts() const;

  MainCaptionVisibilityTracker tracker_;
  QPointer<QWidget> window_;
  QPointer<QObject> handle_;
};

}  // namespace orvane
