#pragma once

#include <functional>

#include "model/answer_display_mode.h"

namespace orvane {

// What the prompter's control bar does; every action is optional.
struct PrompterControlActions {
  std::function<void()> endSession;
  std::function<void(AnswerDisplayMode)> setMode;
  std::function<void()> openSettings;
  std::function<void()> quit;
  std::function<void()> togglePause;
};

}  // namespace orvane
