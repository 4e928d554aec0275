#include "fake_screens.h"

namespace orvane {

void PrintTo(const Rect& rect, std::ostream* os) { *os << rectToString(rect).toStdString(); }

void PrintTo(const Size& size, std::ostream* os) { *os << size.width << " x " << size.height; }

void PrintTo(const DisplayScreen& screen, std::ostream* os) {
  *os << "screen " << rectToString(screen.frame).toStdString() << " visible "
      << rectToString(screen.visibleFrame).toStdString() << " inset " << screen.topInset;
}

namespace test {

DisplayScreen FakeScreens::plain(const Rect& frame, std::optional<Rect> visibleFrame) {
  DisplayScreen screen;
  screen.frame = frame;
  screen.visibleFrame = visibleFrame.value_or(frame);
  return screen;
}

DisplayScreen FakeScreens::notched(const Rect& frame, const Rect& visibleFrame, double topInset,
                                   double notchWidth) {
  DisplayScreen screen = plain(frame, visibleFrame);
  screen.topInset = topInset;
  const double y = frame.maxY() - topInset;
  const double side = (frame.width - notchWidth) / 2;
  screen.auxiliaryTopLeftArea = Rect{frame.minX(), y, side, topInset};
  screen.auxiliaryTopRightArea = Rect{frame.maxX() - side, y, side, topInset};
  return screen;
}

std::optional<DisplayScreen> FakeScreens::mainScreen() const {
  if (screens_.empty()) return std::nullopt;
  const size_t index = mainIndex_.value_or(0);
  if (index >= screens_.size()) return std::nullopt;
  return screens_[index];
}

}  // namespace test
}  // namespace orvane
