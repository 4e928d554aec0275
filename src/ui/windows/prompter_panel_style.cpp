/*
 * Maps each display form to fixed panel measures, and the background opacity to a text shadow
 * strength.
 */
#include "ui/windows/prompter_panel_style.h"

#include <algorithm>
#include <cmath>

namespace orvane {

PanelPaddings prompterPanelPaddings(AnswerDisplayMode mode) {
  switch (mode) {
    case AnswerDisplayMode::notch:
      // Order is top, leading, bottom, trailing.
      return {14, 20, 12, 20};
    case AnswerDisplayMode::window:
      return {34, 20, 16, 20};
    case AnswerDisplayMode::captionBar:
      return {34, 34, 7, 20};
  }
  return {};
}

double prompterPanelCornerRadius(AnswerDisplayMode mode) {
  switch (mode) {
    case AnswerDisplayMode::notch:
      return 0;
    case AnswerDisplayMode::window:
      return 12;
    case AnswerDisplayMode::captionBar:
      return 16;
  }
  return 0;
}

double prompterTextShadowStrength(double opacity) {
  if (!std::isfinite(opacity)) return 0;
  // Linear between the limits: 0.55 gives 0.25 * 2 = 0.5.
  return std::clamp((0.8 - opacity) * 2, 0.0, 1.0);
}

}  // namespace orvane
