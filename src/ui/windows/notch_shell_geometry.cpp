/*
 * Chooses the screen for the notch shell and computes its collapsed and expanded frames there. The
 * notch, measured or assumed, sets the band height, the pill size and the centre line; a screen
 * without one uses fixed values. Both frames hang from the same top edge, so the shell grows
 * downwards from the pill. Coordinates are y-up, so a rectangle's top is its maxY.
 */
#include "ui/windows/notch_shell_geometry.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

constexpr double kFallbackNotchWidth = 200;
constexpr double kFallbackNotchOffset = -100;
constexpr platform::Size kCollapsedSizeWithoutNotch{200, 30};
constexpr double kCollapsedExtraWidth = 104;
constexpr double kScreenHeightShare = 0.7;
constexpr double kVisibleHeightMargin = 24;
constexpr double kMinimumVisibleHeight = 120;
constexpr double kHorizontalReserve = 56;
constexpr double kMinimumAvailableWidth = 320;
constexpr double kMaximumAvailableWidth = 680;
constexpr double kWidthAllowance = 24;
constexpr double kEdgeInset = 8;

// On a screen 320 wide the expanded panel is 344 wide: x starts at -12, is raised to 8, then
// lowered to -32. The right edge stays 8 inside the screen and the left part runs off.
platform::Rect hang(double centre, double topEdge, const platform::Size& size,
                    const platform::Rect& screen) {
  double x = centre - size.width / 2;
  x = std::max(x, screen.minX() + kEdgeInset);
  // Applied last so that on a screen too narrow for the panel the right edge wins.
  x = std::min(x, screen.maxX() - kEdgeInset - size.width);
  return {x, topEdge - size.height, size.width, size.height};
}

}  // namespace

double shellPageHeight(WorkbenchStep step) {
  switch (step) {
    case WorkbenchStep::prepare:
      return 660;
    case WorkbenchStep::live:
      return 560;
    case WorkbenchStep::review:
      return 580;
    case WorkbenchStep::companies:
      return 600;
  }
  // Reached only by a value outside the enumerators, which gets the height of the prepare page.
  return 660;
}

bool containsPointer(const platform::Rect& rect, ScreenPoint point) {
  return point.x >= rect.minX() && point.x < rect.maxX() && point.y > rect.minY() &&
         point.y <= rect.maxY();
}

std::optional<platform::DisplayScreen> chooseShellScreen(const platform::ScreenList& screens,
                                                         ScreenPoint pointer) {
  const auto all = screens.screens();
  for (const auto& screen : all) {
    if (containsPointer(screen.frame, pointer)) return screen;
  }
  for (const auto& screen : all) {
    if (screen.topInset > 0) return screen;
  }
  if (auto main = screens.mainScreen()) return main;
  if (!all.empty()) return all.front();
  return std::nullopt;
}

ShellGeometry computeShellGeometry(const platform::DisplayScreen& screen, WorkbenchStep step) {
  const platform::Rect& f = screen.frame;
  const platform::Rect& v = screen.visibleFrame;
  ShellGeometry geometry;
  std::optional<platform::Rect> notch;
  if (screen.topInset > 0) {
    const double t = screen.topInset;
    const auto& left = screen.auxiliaryTopLeftArea;
    const auto& right = screen.auxiliaryTopRightArea;
    // Areas that touch or overlap leave no gap to measure, so they count as missing and the
    // centred fallback is used.
    if (left && right && right->minX() > left->maxX()) {
      notch = platform::Rect{left->maxX(), f.maxY() - t, right->minX() - left->maxX(), t};
    } else {
      notch = platform::Rect{f.midX() + kFallbackNotchOffset, f.maxY() - t, kFallbackNotchWidth, t};
    }
  }
  geometry.collapsedSize = kCollapsedSizeWithoutNotch;
  if (notch) {
    geometry.topBandHeight = notch->height;
    geometry.notchWidth = notch->width;
    geometry.collapsedSize = {notch->width + kCollapsedExtraWidth, notch->height};
  }
  const double band = geometry.topBandHeight;
  // The smallest limit wins. The lower bound applies to the visible height alone: 100 visible
  // points without a notch give 76, raised to 120, yet a lower screen share still wins.
  const double height = std::min(
      {std::floor(kScreenHeightShare * f.height), shellPageHeight(step) + band,
       std::max(v.maxY() - v.minY() - kVisibleHeightMargin + band, kMinimumVisibleHeight)});
  const double available = f.width - kHorizontalReserve;
  // A screen 1512 wide leaves 1456, cut to 680, so the panel is 704 wide.
  const double width =
      std::clamp(available, kMinimumAvailableWidth, kMaximumAvailableWidth) + kWidthAllowance;
  geometry.expandedSize = {width, height};
  const double centre = notch ? notch->midX() : f.midX();
  // With a notch the shell starts at the very top of the screen, beside the notch; without one it
  // starts at the top of the visible area.
  const double topEdge = notch ? f.maxY() : v.maxY();
  geometry.frames.collapsed = hang(centre, topEdge, geometry.collapsedSize, f);
  geometry.frames.expanded = hang(centre, topEdge, geometry.expandedSize, f);
  return geometry;
}

}  // namespace orvane
