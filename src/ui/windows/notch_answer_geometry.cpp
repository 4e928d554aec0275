/*
 * Computes where the answer panel goes and how large it should be, without keeping any state. A
 * screen is chosen first, its notch is derived from it, and both feed the panel's frame;
 * refitAnswerSize() separately turns a text measurement into a new answer size. Coordinates grow
 * upwards, so maxY() is a top edge.
 */
#include "ui/windows/notch_answer_geometry.h"

#include <algorithm>
#include <cmath>

namespace orvane {

using platform::DisplayScreen;
using platform::Rect;
using platform::Size;

namespace {
constexpr double kFixedMinHeight = 180;
constexpr double kFixedMaxWidth = 760;
constexpr double kAutoFitMinHeight = 96;
constexpr double kAutoFitWidthCap = 1000;
constexpr double kAutoFitWidthShare = 0.9;
constexpr double kBaseExpandedWidth = 560;
constexpr double kNotchWing = 144;
constexpr double kWidthAllowance = 24;
constexpr double kCollapsedExtraWidth = 156;
constexpr Size kCollapsedPlain{472, 30};
constexpr double kFallbackNotchWidth = 200;
constexpr double kScreenWidthReserve = 32;
constexpr double kScreenHeightReserve = 40;
constexpr double kEdgeInset = 16;

constexpr double kLowestHeightShare = 0.3;
constexpr double kHighestHeightPercent = 95;
constexpr double kLowestMaxHeight = 60;
constexpr double kFloorHeight = 96;
constexpr double kWrapAllowance = 1.04;
constexpr double kMinTextHeight = 60;
constexpr double kWidthTolerance = 1;
constexpr double kChangeThreshold = 3;

// A 1000 wide area allows 900, and a 1440 wide one is held at 1000.
double autoFitMaxWidth(const Rect& visible) {
  return std::min(kAutoFitWidthCap, kAutoFitWidthShare * visible.width);
}
}  // namespace

// The first screen with a top inset wins, even over the main screen; without screens the result is
// empty.
std::optional<DisplayScreen> answerScreen(const platform::ScreenList& screens) {
  const auto all = screens.screens();
  for (const auto& screen : all) {
    if (screen.topInset > 0) return screen;
  }
  if (auto main = screens.mainScreen()) return main;
  if (!all.empty()) return all.front();
  return std::nullopt;
}

std::optional<Rect> notchRect(const DisplayScreen& screen) {
  const double inset = screen.topInset;
  // Written as a negation so that NaN counts as no notch too.
  if (!(inset > 0)) return std::nullopt;
  const Rect& s = screen.frame;
  const auto& left = screen.auxiliaryTopLeftArea;
  const auto& right = screen.auxiliaryTopRightArea;
  // The notch is the gap between the two areas: a left one ending at 620 and a right one starting
  // at 820 give a width of 200. Missing or touching areas fall back to a centred notch.
  if (left && right && left->maxX() < right->minX()) {
    return Rect{left->maxX(), s.maxY() - inset, right->minX() - left->maxX(), inset};
  }
  return Rect{s.midX() - kFallbackNotchWidth / 2, s.maxY() - inset, kFallbackNotchWidth, inset};
}

// With a notch of 200 by 32, the collapsed panel is 356 by 32. Expanded, the base width is 560, so
// a fixed answer 900 wide is cut to 760 and the panel becomes 784 wide.
Rect answerPanelFrame(bool expanded, const DisplayScreen& screen, const std::optional<Rect>& notch,
                      bool autoFit, const Size& answerSize) {
  const Rect& s = screen.frame;
  const Rect& v = screen.visibleFrame;
  const double minHeight = autoFit ? kAutoFitMinHeight : kFixedMinHeight;
  const double maxWidth = autoFit ? autoFitMaxWidth(v) : kFixedMaxWidth;

  Size wanted;
  if (!expanded) {
    wanted = notch ? Size{notch->width + kCollapsedExtraWidth, notch->height} : kCollapsedPlain;
  } else {
    const double base =
        notch ? std::max(kBaseExpandedWidth, notch->width + kNotchWing) : kBaseExpandedWidth;
    const double answerWidth =
        answerSize.width <= base ? base : std::min(answerSize.width, std::max(maxWidth, base));
    const double band = notch ? notch->height : 0;
    wanted = {answerWidth + kWidthAllowance, band + std::max(answerSize.height, minHeight)};
  }

  // With a notch the panel hangs from the screen's very top and its height includes the notch
  // band; otherwise it starts at the visible area's top.
  const double centre = notch ? notch->midX() : s.midX();
  const double top = notch ? s.maxY() : v.maxY();
  const double available = notch ? s.maxY() - v.minY() : v.height;
  const double width = std::min(wanted.width, std::max(s.width - kScreenWidthReserve, 200.0));
  const double height = std::min(wanted.height, std::max(available - kScreenHeightReserve, 30.0));
  double x = centre - width / 2;
  x = std::max(x, s.minX() + kEdgeInset);
  // The right edge is applied last and wins if both cannot hold. The 32 reserved from the width
  // normally leaves 16 on both sides.
  x = std::min(x, s.maxX() - kEdgeInset - width);
  return {x, top - height, width, height};
}

std::optional<Size> refitAnswerSize(const PrompterLayout& layout, const Size& current,
                                    const std::optional<PrompterFitReport>& report,
                                    const Rect& visible, double topBandHeight) {
  Size candidate{layout.width, layout.height};
  // Without a usable measurement the layout's own size stays the candidate.
  if (layout.autoFit && report && std::isfinite(report->natural) &&
      std::isfinite(report->viewport)) {
    const double natural = report->natural;
    // A percentage of 30 or less, or NaN, gives 0.3; 100 gives 0.95.
    const double share = layout.maxHeightPercent > 30
                             ? std::min(layout.maxHeightPercent, kHighestHeightPercent) / 100
                             : kLowestHeightShare;
    const double maxHeight = std::max(visible.height * share - topBandHeight, kLowestMaxHeight);
    // Keeps the minimum from exceeding a maximum that may be as low as 60.
    const double floor = std::min(maxHeight, kFloorHeight);
    // The part of the current height that is not text viewport, taken as constant when the width
    // changes.
    const double chrome = std::max(0.0, current.height - report->viewport);
    // Assumes the text keeps its area, so doubling the width halves the height, plus 4 percent for
    // wrapping. Near the current width the measured height is used as it is.
    const auto estimateAt = [&](double width) {
      return std::abs(width - current.width) < kWidthTolerance
                 ? natural
                 : current.width * natural / std::max(1.0, width) * kWrapAllowance;
    };
    const double estimate = estimateAt(layout.width);
    if (estimate + chrome <= maxHeight) {
      candidate = {layout.width, std::max(floor, estimate + chrome)};
    } else {
      // Too tall at the layout's width, so it widens. With current width 560, text height 600,
      // chrome 40 and maximum 418, needed is 560 * 600 / 378 * 1.04, about 924, and the text then
      // takes about 378.
      const double needed =
          current.width * natural / std::max(maxHeight - chrome, kMinTextHeight) * kWrapAllowance;
      const double width = std::min(std::max(layout.width, autoFitMaxWidth(visible)),
                                    std::max(layout.width, needed));
      candidate = {width, std::min(maxHeight, std::max(floor, chrome + estimateAt(width)))};
    }
  }
  // Changes under 3 in both dimensions return nothing, so small measuring differences cause no
  // resize.
  if (std::abs(candidate.width - current.width) >= kChangeThreshold ||
      std::abs(candidate.height - current.height) >= kChangeThreshold) {
    return candidate;
  }
  return std::nullopt;
}

}  // namespace orvane
