#pragma once

#include <QRectF>
#include <QUuid>
#include <map>
#include <optional>

#include "foundation/scheduler.h"

namespace orvane {

struct CaptionFeedFollowState {
  bool isFollowingLatest = true;
  bool isLatestVisible = true;
  bool isUserScrolling = false;
  friend bool operator==(const CaptionFeedFollowState&, const CaptionFeedFollowState&) = default;
};

// Where the reader was: the line at the top of the viewport and how far its top has scrolled
// above the viewport's top edge. Replaced whole, never edited.
struct CaptionFeedReadingAnchor {
  QUuid lineId;
  double offsetWithinLine = 0;
  friend bool operator==(const CaptionFeedReadingAnchor&,
                         const CaptionFeedReadingAnchor&) = default;
};

// Owned by the panel content so a rebuilt feed returns to the same reading position.
struct CaptionFeedViewportState {
  CaptionFeedFollowState followState;
  std::optional<CaptionFeedReadingAnchor> readingAnchor;
  friend bool operator==(const CaptionFeedViewportState&,
                         const CaptionFeedViewportState&) = default;
};

struct CaptionFeedScrollMetrics {
  double offsetY = 0;
  double minimumY = 0;
  double maximumY = 0;  // never below minimumY
  friend bool operator==(const CaptionFeedScrollMetrics&,
                         const CaptionFeedScrollMetrics&) = default;

  // From the scroll view's raw geometry.
  static CaptionFeedScrollMetrics from(double offsetY, double topInset, double bottomInset,
                                       double contentHeight, double containerHeight);
};

struct CaptionFeedLatestLineKey {
  QUuid id;
  int revision = 0;
  friend bool operator==(const CaptionFeedLatestLineKey&,
                         const CaptionFeedLatestLineKey&) = default;
};

enum class CaptionFeedScrollPhase { idle, tracking, interacting, decelerating, animating };

using CaptionFeedLineFrames = std::map<QUuid, QRectF>;

// What the machine needs of the scroll view; the widget side and the tests' fake implement it.
class CaptionFeedScrollPort {
 public:
  enum class Animation { none, easeOut };
  virtual ~CaptionFeedScrollPort() = default;
  // True when the user, not the program, last positioned the scroll view.
  virtual bool isUserPositioned() const = 0;
  virtual void scrollToBottom(Animation animation) = 0;
  virtual void scrollToOffset(double offsetY) = 0;
};

inline constexpr double kCaptionFeedLatestVisibleDistance = 48;
inline constexpr double kCaptionFeedRestoreTolerance = 0.5;
inline constexpr double kCaptionFeedRevisionScrollDelaySeconds = 0.25;
inline constexpr double kCaptionFeedNewLineScrollSeconds = 0.22;

// The follow and reading-anchor machine of one feed view. `state` outlives it; everything else
// here lives as long as the feed.
class CaptionFeedViewport {
 public:
  CaptionFeedViewport(CaptionFeedViewportState& state, CaptionFeedScrollPort& port,
                      Scheduler& scheduler);

  // True: open at the bottom; false: open at the top and let restoration move the view.
  bool opensAtBottom() const { return opensAtBottom_; }
  const std::optional<CaptionFeedReadingAnchor>& restorationAnchor() const {
    return restorationAnchor_;
  }
  bool hasPendingAutoScroll() const { return autoScroll_.isActive(); }

  void setReduceMotion(bool reduceMotion) { reduceMotion_ = reduceMotion; }
  // Read at each revision: true while a session runs or in the long-session mode.
  void setDefersAutoScroll(bool defers) { defersAutoScroll_ = defers; }

  void metricsChanged(const CaptionFeedScrollMetrics& metrics);
  void framesChanged(const CaptionFeedLineFrames& frames);
  void phaseChanged(CaptionFeedScrollPhase phase);
  void latestLineChanged(const std::optional<CaptionFeedLatestLineKey>& previous,
                         const std::optional<CaptionFeedLatestLineKey>& next);
  void jumpToLatest();
  void disappeared();

  void updateViewport();

  static std::optional<double> restorationOffset(const CaptionFeedReadingAnchor& anchor,
                                                 const CaptionFeedLineFrames& frames,
                                                 double minimumY, double maximumY);
  static void updateReadingAnchor(const CaptionFeedLineFrames& frames, double offsetY,
                                  CaptionFeedViewportState& state);

 private:
  void followRevisedLatestLine();

  CaptionFeedViewportState& state_;
  CaptionFeedScrollPort& port_;
  Scheduler& scheduler_;
  CaptionFeedLineFrames lineFrames_;
  std::optional<CaptionFeedScrollMetrics> metrics_;
  std::optional<CaptionFeedReadingAnchor> restorationAnchor_;
  bool opensAtBottom_ = true;
  bool reduceMotion_ = false;
  bool defersAutoScroll_ = false;
  TimerHandle autoScroll_;
};

}  // namespace orvane
