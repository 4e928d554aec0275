#pragma once

#include <optional>

#include "model/display_frames.h"
#include "model/prompter_layout.h"
#include "platform/desktop/screen_list.h"
#include "ui/windows/notch_answer_state.h"
#include "ui/windows/notch_shell_geometry.h"

namespace orvane {

// The notch answer panel's frames and the answer size the last refit chose, kept apart from the
// panel so the window controller only applies what this decides. Main thread only.
class NotchAnswerPlacement {
 public:
  // Both must outlive the placement.
  NotchAnswerPlacement(const platform::ScreenList& screens, NotchAnswerState& state);

  // Recomputes both frames on the answer screen and the state's sizes; returns the frame for
  // the state's `isExpanded`, or none without a screen (the panel then stays where it is).
  std::optional<platform::Rect> layout(const PrompterLayout& layout);

  // Takes a new answer size when the measured content asks for one; true when it did (the
  // caller then lays the panel out again).
  bool refit(const PrompterLayout& layout, const std::optional<PrompterFitReport>& report);

  // Back to the layout's own size (on hide, and when the layout stops fitting automatically).
  void forgetTargetSize() { targetSize_.reset(); }
  std::optional<platform::Size> targetSize() const { return targetSize_; }
  const ShellFrames& frames() const { return frames_; }

 private:
  platform::Size currentSize(const PrompterLayout& layout) const;

  const platform::ScreenList& screens_;
  NotchAnswerState& state_;
  std::optional<platform::Size> targetSize_;
  ShellFrames frames_;
};

}  // namespace orvane
