/*
 * Builds display screens for tests, picks the main one from a list the test owns, and prints
 * rectangles, sizes and screens in readable form when a gtest check fails. A test makes screens
 * with plain() or notched(), the second building on the first, and hands them to the list that
 * mainScreen() reads.
 */
#include "fake_screens.h"

namespace orvane {

void PrintTo(const platform::Rect& rect, std::ostream* os) {
  *os << platform::rectToString(rect).toStdString();
}

void PrintTo(const platform::Size& size, std::ostream* os) {
  *os << size.width << " x " << size.height;
}

void PrintTo(const platform::DisplayScreen& screen, std::ostream* os) {
  *os << "screen " << platform::rectToString(screen.frame).toStdString() << " visible "
      << platform::rectToString(screen.visibleFrame).toStdString() << " inset " << screen.topInset;
}

namespace test {

platform::DisplayScreen FakeScreens::plain(const platform::Rect& frame,
                                           std::optional<platform::Rect> visibleFrame) {
  platform::DisplayScreen screen;
  screen.frame = frame;
  screen.visibleFrame = visibleFrame.value_or(frame);
  return screen;
}

platform::DisplayScreen FakeScreens::notched(const platform::Rect& frame,
                                             const platform::Rect& visibleFrame, double topInset,
                                             double notchWidth) {
  platform::DisplayScreen screen = plain(frame, visibleFrame);
  screen.topInset = topInset;
  // The y axis points up, so the strip beside the notch starts `topInset` below maxY(). A 1512 x
  // 982 frame at the origin with inset 32 and notch 200 gives y 950, side 656, and a right area
  // starting at 856.
  const double y = frame.maxY() - topInset;
  const double side = (frame.width - notchWidth) / 2;
  screen.auxiliaryTopLeftArea = platform::Rect{frame.minX(), y, side, topInset};
  screen.auxiliaryTopRightArea = platform::Rect{frame.maxX() - side, y, side, topInset};
  return screen;
}

std::optional<platform::DisplayScreen> FakeScreens::mainScreen() const {
  if (screens_.empty()) return std::nullopt;
  const size_t index = mainIndex_.value_or(0);
  // A chosen index past the end means no main screen, not a fallback to the first.
  if (index >= screens_.size()) return std::nullopt;
  return screens_[index];
}

}  // namespace test
}  // namespace orvane
