#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "model/answer_display_mode.h"
#include "platform/desktop/rect.h"

// Placement of the prompter panel on the screens, in global y-up points (see Rect), and the
// stored frame of each display form.
namespace orvane {

class UserDefaults;

// What the prompter content needs against what is visible; the window controllers fit the notch
// and caption-bar panels with it.
struct PrompterFitReport {
  double natural = 0;   // points the content needs to show everything
  double viewport = 0;  // points that are visible

  bool operator==(const PrompterFitReport&) const = default;
};

inline constexpr const char* kDisplayFrameKeyPrefix = "orvane.display.frame.";

// "orvane.display.frame." + the form's raw value.
QString displayFrameKey(AnswerDisplayMode mode);

// The form's panel of `wanted` size on a screen with visible frame `screen`: at least the form's
// minimum, at most the screen less 16 points, centred (the caption bar 48 points above the
// bottom).
platform::Rect defaultPanelFrame(AnswerDisplayMode mode, const platform::Size& wanted,
                                 const platform::Rect& screen);

// A saved frame moved onto the visible screen frame it overlaps most (the first on ties or
// without overlap), its size kept between `minimum` and the screen less 16 points. Without
// screens the frame is returned as it is.
platform::Rect fitFrameToBestScreen(const platform::Rect& frame,
                                    const std::vector<platform::Rect>& screens,
                                    const platform::Size& minimum);

// The caption bar grown (never shrunk) to `neededHeight`, up to 40 % of the screen's visible
// height: upwards from its bottom edge in the lower half of the screen, else downwards from its
// top edge, and kept on the screen. An undefined need changes nothing.
platform::Rect expandedCaptionBarFrame(const platform::Rect& frame, double neededHeight,
                                       const platform::Rect& screen);

// Stores a frame with positive, finite size and finite origin; anything else is not written.
void storeDisplayFrame(const platform::Rect& frame, AnswerDisplayMode mode, UserDefaults& defaults);
// The stored frame when it is usable by the same rule.
std::optional<platform::Rect> loadDisplayFrame(AnswerDisplayMode mode,
                                               const UserDefaults& defaults);

// "mm:ss" below an hour, "h:mm:ss" from there on; fractions are dropped. Negative and undefined
// times read as 0, times beyond the 64-bit range as its largest value.
QString formatElapsedTime(double seconds);

}  // namespace orvane
