/*
 * Works out the prompter's frames and its screen from plain values, without touching a window.
 * userBarFrame() undoes the growth of a bar, and userBarFrameAfterUserChange() decides whether a
 * change made by the user calls for that. The functions keep no state; only ControlsHoverWatch
 * remembers something between calls, the last time the pointer was near.
 */
#include "ui/windows/prompter_frames.h"

#include <chrono>
#include <cmath>

namespace orvane {

using platform::Rect;
using platform::Size;
using namespace std::chrono_literals;

namespace {
constexpr double kSameFrameTolerance = 1;
// Height differences up to half a point do not count as growth.
constexpr double kGrownTolerance = 0.5;
constexpr double kHoverMargin = 6;
constexpr Duration kControlsLinger = 800ms;
}  // namespace

bool almostEqualFrames(const Rect& a, const Rect& b) {
  return std::abs(a.x - b.x) < kSameFrameTolerance && std::abs(a.y - b.y) < kSameFrameTolerance &&
         std::abs(a.width - b.width) < kSameFrameTolerance &&
         std::abs(a.height - b.height) < kSameFrameTolerance;
}

Rect bestVisibleFrame(const Rect& rect, const std::vector<Rect>& visible,
                      const std::optional<Rect>& mainVisible) {
  if (visible.empty()) return mainVisible.value_or(rect);
  const Rect* best = &visible.front();
  double bestArea = best->intersectionArea(rect);
  for (const auto& candidate : visible) {
    const double area = candidate.intersectionArea(rect);
    // When nothing overlaps, every area is 0 and the first frame stays chosen.
    if (area > bestArea) {
      best = &candidate;
      bestArea = area;
    }
  }
  return *best;
}

Rect userBarFrame(const Rect& frame, const Rect& userFrame, const Rect& visible) {
  if (frame.height <= userFrame.height + kGrownTolerance) return frame;
  // The user's frame, not the grown one, tells the side. With a visible frame from 0 to 900, a bar
  // at y 700 and 90 high has its middle at 745, above 450, so it grew downwards: from a grown
  // frame of 490 to 790 it returns to y 790 - 90 = 700.
  const bool grewDownwards = visible.midY() <= userFrame.midY();
  const double y = grewDownwards ? frame.maxY() - userFrame.height : frame.minY();
  return {frame.x, y, frame.width, userFrame.height};
}

Rect userBarFrameAfterUserChange(const Rect& frame, const std::optional<Rect>& userFrame,
                                 const std::optional<Size>& lastAppliedSize, bool resizing,
                                 const Rect& visible) {
  // Without an applied size a move cannot be told from a resize, so the new frame becomes the
  // base.
  const bool resized = !lastAppliedSize ||
                       std::abs(lastAppliedSize->width - frame.width) >= kSameFrameTolerance ||
                       std::abs(lastAppliedSize->height - frame.height) >= kSameFrameTolerance;
  if (userFrame && !resizing && !resized && frame.height > userFrame->height + kGrownTolerance) {
    return userBarFrame(frame, *userFrame, visible);
  }
  return frame;
}

std::optional<platform::DisplayScreen> prompterScreen(DisplayScreenChoice choice,
                                                      const platform::ScreenList& screens,
                                                      ScreenPoint pointer) {
  const auto all = screens.screens();
  const auto fallback = [&]() -> std::optional<platform::DisplayScreen> {
    if (auto main = screens.mainScreen()) return main;
    if (!all.empty()) return all.front();
    return std::nullopt;
  };
  switch (choice) {
    case DisplayScreenChoice::followMouse:
      for (const auto& screen : all) {
        if (containsPointer(screen.frame, pointer)) return screen;
      }
      return fallback();
    case DisplayScreenChoice::main:
      // Takes the first screen of the list; mainScreen() is asked only when the list is empty.
      return all.empty() ? fallback() : std::optional(all.front());
    case DisplayScreenChoice::notched:
      for (const auto& screen : all) {
        if (screen.topInset > 0) return screen;
      }
      return all.empty() ? fallback() : std::optional(all.front());
  }
  return fallback();
}

bool ControlsHoverWatch::tick(TimePoint now, const Rect& panel, ScreenPoint pointer) {
  const Rect near{panel.x - kHoverMargin, panel.y - kHoverMargin, panel.width + 2 * kHoverMargin,
                  panel.height + 2 * kHoverMargin};
  if (pointer.x >= near.minX() && pointer.x <= near.maxX() && pointer.y >= near.minY() &&
      pointer.y <= near.maxY()) {
    // Stored before the check below, so a pointer inside gives an age of 0 and shows the controls
    // at once. At an age of exactly 800 ms they hide.
    lastInside_ = now;
  }
  return lastInside_ && now - *lastInside_ < kControlsLinger;
}

}  // namespace orvane
