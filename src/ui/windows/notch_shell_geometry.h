#pragma once

#include <optional>

#include "model/workbench_navigation.h"
#include "platform/desktop/screen_list.h"

namespace orvane {

// A point in global y-up screen points.
struct ScreenPoint {
  double x = 0;
  double y = 0;

  bool operator==(const ScreenPoint&) const = default;
};

// The two panel frames of the notch shell.
struct ShellFrames {
  platform::Rect collapsed;
  platform::Rect expanded;

  bool operator==(const ShellFrames&) const = default;
};

// Everything the shell's placement decides: the frames and the sizes its view draws from.
struct ShellGeometry {
  ShellFrames frames;
  double topBandHeight = 0;
  double notchWidth = 0;
  platform::Size collapsedSize;
  platform::Size expandedSize;

  bool operator==(const ShellGeometry&) const = default;
};

// The expanded content height below the notch band on each work step.
double shellPageHeight(WorkbenchStep step);

// A point on a rectangle's top or left edge belongs to it, one on its bottom or right edge does
// not, so a point on the seam of two side-by-side screens belongs to the right-hand one.
bool containsPointer(const platform::Rect& rect, ScreenPoint point);

// The screen under the pointer, else the first notched screen, else the main screen, else the
// first; none without screens.
std::optional<platform::DisplayScreen> chooseShellScreen(const platform::ScreenList& screens,
                                                         ScreenPoint pointer);

// Where the shell sits on `screen` for `step`. The notch is taken from the screen's menu-bar
// areas, or centred with a width of 200 when it reports a top inset without usable areas.
ShellGeometry computeShellGeometry(const platform::DisplayScreen& screen, WorkbenchStep step);

}  // namespace orvane
