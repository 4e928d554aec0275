#pragma once

#include <optional>

#include "model/display_frames.h"
#include "model/prompter_layout.h"
#include "platform/desktop/screen_list.h"

// Where the notch answer panel sits and how large its answer area grows. Global y-up points.
namespace orvane {

// The first notched screen, else the main screen, else the first; none without screens. The
// panel does not follow the pointer.
std::optional<platform::DisplayScreen> answerScreen(const platform::ScreenList& screens);

// The camera housing between the two menu-bar areas, or 200 wide and centred when the areas are
// missing or touch; none without a top inset.
std::optional<platform::Rect> notchRect(const platform::DisplayScreen& screen);

// The collapsed pill or the expanded panel holding an answer area of `answerSize`.
platform::Rect answerPanelFrame(bool expanded, const platform::DisplayScreen& screen,
                                const std::optional<platform::Rect>& notch, bool autoFit,
                                const platform::Size& answerSize);

// The answer size that fits the measured content, or none when it moves less than 3 points
// from `current`.
std::optional<platform::Size> refitAnswerSize(const PrompterLayout& layout,
                                              const platform::Size& current,
                                              const std::optional<PrompterFitReport>& report,
                                              const platform::Rect& visible, double topBandHeight);

}  // namespace orvane
