/*
 * Picks the screen, derives the notch and both panel frames from it, and publishes the sizes to
 * the shared state. A refit only stores a new answer size; the frames change at the next layout
 * call.
 */
#include "ui/windows/notch_answer_placement.h"

#include "ui/windows/notch_answer_geometry.h"

namespace orvane {

using platform::Rect;
using platform::Size;

NotchAnswerPlacement::NotchAnswerPlacement(const platform::ScreenList& screens,
                                           NotchAnswerState& state)
    : screens_(screens), state_(state) {}

// A size chosen by a refit wins over the layout's own until it is forgotten.
Size NotchAnswerPlacement::currentSize(const PrompterLayout& layout) const {
  return targetSize_.value_or(Size{layout.width, layout.height});
}

std::optional<Rect> NotchAnswerPlacement::layout(const PrompterLayout& layout) {
  const auto screen = answerScreen(screens_);
  if (!screen) return std::nullopt;
  const auto notch = notchRect(*screen);
  const Size size = currentSize(layout);
  frames_.collapsed = answerPanelFrame(false, *screen, notch, layout.autoFit, size);
  frames_.expanded = answerPanelFrame(true, *screen, notch, layout.autoFit, size);
  // Zeros clear the values of an earlier notched screen.
  state_.setTopBandHeight(notch ? notch->height : 0);
  state_.setNotchWidth(notch ? notch->width : 0);
  state_.setCollapsedSize(frames_.collapsed.size());
  state_.setExpandedSize(frames_.expanded.size());
  return state_.isExpanded() ? frames_.expanded : frames_.collapsed;
}

bool NotchAnswerPlacement::refit(const PrompterLayout& layout,
                                 const std::optional<PrompterFitReport>& report) {
  const auto screen = answerScreen(screens_);
  if (!screen) return false;
  // The band height comes from the state, so layout has to run before refit for it to match the
  // screen.
  const auto next = refitAnswerSize(layout, currentSize(layout), report, screen->visibleFrame,
                                    state_.topBandHeight());
  if (!next) return false;
  targetSize_ = next;
  return true;
}

}  // namespace orvane
