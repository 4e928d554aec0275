#pragma once

#include <QString>
#include <optional>

#include "platform/desktop/screen_list.h"

namespace orvane::platform {

// A developer setting: "<width>x<height>" replaces the main screen by a notched screen of that
// size, so that the notch layouts can be seen on screens without a notch.
inline constexpr const char* kSimulateScreenVariable = "ORVANE_SIMULATE_SCREEN";

// Constants of the simulated screen.
inline constexpr double kSimulatedNotchWidth = 200;
inline constexpr double kSimulatedNotchHeight = 37;  // also the height of its menu bar
inline constexpr double kSimulatedMinimumWidth = 640;
inline constexpr double kSimulatedMinimumHeight = 480;

// The width and height that `value` asks for: lower-cased and split at every "x" with empty
// pieces dropped, the pieces that are decimal numbers must be exactly two, finite, and at least
// 640 × 480. Anything else gives none.
std::optional<Size> parseSimulatedScreenSize(const QString& value);

// The notched screen of `size` that stands in for a screen with frame `real`: it shares the real
// screen's top edge and horizontal centre, has a 37-point menu bar, a 200 × 37 notch centred at
// the top and the menu-bar areas on either side of it.
DisplayScreen simulatedNotchedScreen(const Size& size, const Rect& real);

// Passes the screens of another list through, with the main screen replaced by the simulated
// notched screen while ORVANE_SIMULATE_SCREEN holds a usable value (read on every call).
class NotchSimulatingScreenList : public ScreenList {
 public:
  // `real` must outlive this list.
  explicit NotchSimulatingScreenList(const ScreenList& real) : real_(real) {}

  std::vector<DisplayScreen> screens() const override;
  std::optional<DisplayScreen> mainScreen() const override;

 private:
  const ScreenList& real_;
};

}  // namespace orvane::platform
