#pragma once

#include "model/answer_display_mode.h"

namespace orvane {

struct PanelPaddings {
  double top = 0;
  double leading = 0;
  double bottom = 0;
  double trailing = 0;

  bool operator==(const PanelPaddings&) const = default;
};

// Room around the prompter content inside the panel of each form.
PanelPaddings prompterPanelPaddings(AnswerDisplayMode mode);

// The background's corner radius of each form.
double prompterPanelCornerRadius(AnswerDisplayMode mode);

// How strongly the text shadows show over a background of `opacity`: none from 0.8 up, full at
// 0.3 and below, so text stays legible over a see-through panel.
double prompterTextShadowStrength(double opacity);

}  // namespace orvane
