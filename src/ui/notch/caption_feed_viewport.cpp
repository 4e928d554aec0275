/*
 * Decides whether a caption feed sticks to its newest line, returns to an earlier reading position
 * or stays where the user put it. Geometry arrives through metricsChanged and framesChanged, which
 * lead to updateViewport; gestures arrive through phaseChanged and new text through
 * latestLineChanged. Results leave as scrolls on the port and as writes to the shared state, which
 * the next feed reads in its constructor. While a restoration is pending, updateViewport leaves
 * that state alone.
 */
#include "ui/notch/caption_feed_viewport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvane {

CaptionFeedScrollMetrics CaptionFeedScrollMetrics::from(double offsetY, double topInset,
                                                        double bottomInset, double contentHeight,
                                                        double containerHeight) {
  const double minimumY = -topInset;
  // Content 300 in a container of 200 with bottom inset 4 gives 104. Content of 50 would give a
  // negative range, so the maximum is raised to the minimum and nothing scrolls.
  const double maximumY = std::max(minimumY, contentHeight - containerHeight + bottomInset);
  return {offsetY, minimumY, maximumY};
}

CaptionFeedViewport::CaptionFeedViewport(CaptionFeedViewportState& state,
                                         CaptionFeedScrollPort& port, Scheduler& scheduler)
    : state_(state), port_(port), scheduler_(scheduler) {
  // A following state ignores any anchor left in it; only a feed that was not following goes back
  // to one.
  opensAtBottom_ = state_.followState.isFollowingLatest;
  if (!opensAtBottom_) {
    restorationAnchor_ = state_.readingAnchor;
  }
}

void CaptionFeedViewport::metricsChanged(const CaptionFeedScrollMetrics& metrics) {
  if (metrics_ == metrics) {
    return;
  }
  metrics_ = metrics;
  updateViewport();
}

void CaptionFeedViewport::framesChanged(const CaptionFeedLineFrames& frames) {
  // A pass that reports no rows says nothing about the rows last seen.
  if (frames.empty()) {
    return;
  }
  lineFrames_ = frames;
  updateViewport();
}

void CaptionFeedViewport::updateViewport() {
  if (!metrics_) {
    return;
  }
  // Tested before restoring, otherwise the view would be pulled back from where the user has just
  // moved it.
  if (port_.isUserPositioned()) {
    restorationAnchor_.reset();
  }
  if (restorationAnchor_) {
    // The persistent state is left alone until the reader takes over again.
    const auto target =
        restorationOffset(*restorationAnchor_, lineFrames_, metrics_->minimumY, metrics_->maximumY);
    // The anchor is kept after landing, so a later layout change applies the position again. The
    // tolerance stops a rounded landing from asking for the same scroll at each report.
    if (target && std::abs(*target - metrics_->offsetY) > kCaptionFeedRestoreTolerance) {
      port_.scrollToOffset(*target);
    }
    return;
  }
  const double distance = metrics_->maximumY - metrics_->offsetY;
  const bool visible = distance <= kCaptionFeedLatestVisibleDistance;  // false for NaN
  auto next = state_;
  next.followState.isLatestVisible = visible;
  // While following with no user scroll, growing content may push the latest line out of reach
  // without ending the follow, so the next line still scrolls. In the other cases following goes
  // with visibility: 48 from the bottom follows, 48.5 does not.
  if (next.followState.isUserScrolling || !next.followState.isFollowingLatest) {
    next.followState.isFollowingLatest = visible;
  }
  updateReadingAnchor(lineFrames_, metrics_->offsetY, next);
  state_ = next;
}

std::optional<double> CaptionFeedViewport::restorationOffset(const CaptionFeedReadingAnchor& anchor,
                                                             const CaptionFeedLineFrames& frames,
                                                             double minimumY, double maximumY) {
  double y = 0;
  // A row top of 100 with 30 scrolled past gives 130, or 100 if that is the maximum. When the line
  // is gone the topmost row is used, without the old offset.
  if (const auto found = frames.find(anchor.lineId); found != frames.end()) {
    y = found->second.top() + anchor.offsetWithinLine;
  } else if (!frames.empty()) {
    y = std::ranges::min_element(frames, {}, [](const auto& entry) {
          return entry.second.top();
        })->second.top();
  } else {
    return std::nullopt;
  }
  return std::min(std::max(y, minimumY), maximumY);
}

void CaptionFeedViewport::updateReadingAnchor(const CaptionFeedLineFrames& frames, double offsetY,
                                              CaptionFeedViewportState& state) {
  // The earlier anchor stays when no new one can be computed, and no reading position is recorded
  // while following.
  if (!std::isfinite(offsetY) || state.followState.isFollowingLatest || frames.empty()) {
    return;
  }
  std::vector<std::pair<QUuid, QRectF>> rows(frames.begin(), frames.end());
  // Ties broken by id so equal tops give the same anchor on every pass.
  std::ranges::sort(rows, [](const auto& a, const auto& b) {
    return a.second.top() != b.second.top() ? a.second.top() < b.second.top() : a.first < b.first;
  });
  // The comparison is strict: at offset 100 a row spanning 0 to 100 is fully above the edge, so
  // the next row is picked with offset 0.
  auto picked =
      std::ranges::find_if(rows, [&](const auto& row) { return row.second.bottom() > offsetY; });
  // The offset is past the last row, so that row serves; frames is not empty here, so it exists.
  if (picked == rows.end()) {
    picked = std::prev(rows.end());
  }
  const CaptionFeedReadingAnchor anchor{picked->first, offsetY - picked->second.top()};
  if (state.readingAnchor != anchor) {
    state.readingAnchor = anchor;
  }
}

void CaptionFeedViewport::phaseChanged(CaptionFeedScrollPhase phase) {
  switch (phase) {
    case CaptionFeedScrollPhase::tracking:
    case CaptionFeedScrollPhase::interacting:
    case CaptionFeedScrollPhase::decelerating:
      // The restoration is dropped and the scroll flag set before updateViewport, so that pass
      // judges following as a user scroll instead of moving the view back.
      restorationAnchor_.reset();
      state_.followState.isUserScrolling = true;
      updateViewport();
      autoScroll_.cancel();
      break;
    case CaptionFeedScrollPhase::idle:
      // Only the end of a user scroll decides following. An idle report without one must not turn
      // it off just because new content hid the latest line.
      if (state_.followState.isUserScrolling) {
        state_.followState.isFollowingLatest = state_.followState.isLatestVisible;
      }
      state_.followState.isUserScrolling = false;
      break;
    case CaptionFeedScrollPhase::animating:
      break;
  }
}

void CaptionFeedViewport::latestLineChanged(const std::optional<CaptionFeedLatestLineKey>& previous,
                                            const std::optional<CaptionFeedLatestLineKey>& next) {
  if (!next || !state_.followState.isFollowingLatest || state_.followState.isUserScrolling) {
    return;
  }
  // The same id means the line's text was revised, which scrolls without animation and may be
  // deferred. A different id is a new line: it drops the wait and scrolls at once.
  if (previous && previous->id == next->id) {
    followRevisedLatestLine();
    return;
  }
  autoScroll_.cancel();
  port_.scrollToBottom(reduceMotion_ ? CaptionFeedScrollPort::Animation::none
                                     : CaptionFeedScrollPort::Animation::easeOut);
}

void CaptionFeedViewport::followRevisedLatestLine() {
  if (!defersAutoScroll_) {
    port_.scrollToBottom(CaptionFeedScrollPort::Animation::none);
    return;
  }
  // Replacing the handle cancels the previous wait: one scroll after the last revision.
  autoScroll_ = scheduler_.after(secondsToDuration(kCaptionFeedRevisionScrollDelaySeconds), [this] {
    // Checked again because the follow state can change during the wait.
    if (state_.followState.isFollowingLatest && !state_.followState.isUserScrolling) {
      port_.scrollToBottom(CaptionFeedScrollPort::Animation::none);
    }
  });
}

void CaptionFeedViewport::jumpToLatest() {
  autoScroll_.cancel();
  // Both anchors and the follow flags are settled before the scroll, since the port may report
  // metrics during it and a leftover restoration would pull the view back.
  restorationAnchor_.reset();
  state_.readingAnchor.reset();
  state_.followState.isFollowingLatest = true;
  state_.followState.isUserScrolling = false;
  port_.scrollToBottom(CaptionFeedScrollPort::Animation::none);
}

void CaptionFeedViewport::disappeared() {
  autoScroll_.cancel();
  // The state outlives this feed; a scroll cut off here would otherwise leave the flag set and
  // stop the next feed from following new lines.
  state_.followState.isUserScrolling = false;
}

}  // namespace orvane
