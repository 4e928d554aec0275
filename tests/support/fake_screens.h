#pragma once

#include <optional>
#include <ostream>
#include <vector>

#include "platform/desktop/screen_list.h"

namespace orvane {

// gtest output in the rectangle text form.
void PrintTo(const platform::Rect& rect, std::ostream* os);
void PrintTo(const platform::Size& size, std::ostream* os);
void PrintTo(const platform::DisplayScreen& screen, std::ostream* os);

namespace test {

// A screen list the test sets up; the first screen is the main one unless chosen otherwise.
class FakeScreens : public platform::ScreenList {
 public:
  FakeScreens() = default;
  explicit FakeScreens(std::vector<platform::DisplayScreen> screens)
      : screens_(std::move(screens)) {}

  // A screen without a notch; the visible frame defaults to the whole frame.
  static platform::DisplayScreen plain(const platform::Rect& frame,
                                       std::optional<platform::Rect> visibleFrame = std::nullopt);
  // A notched screen with a notch of `notchWidth` × `topInset` centred at its top edge and the
  // menu-bar areas beside it.
  static platform::DisplayScreen notched(const platform::Rect& frame,
                                         const platform::Rect& visibleFrame, double topInset,
                                         double notchWidth);

  void setScreens(std::vector<platform::DisplayScreen> screens) { screens_ = std::move(screens); }
  // Index into the list; none: the first screen.
  void setMainIndex(std::optional<size_t> index) { mainIndex_ = index; }

  std::vector<platform::DisplayScreen> screens() const override {
    ++reads_;
    return screens_;
  }
  std::optional<platform::DisplayScreen> mainScreen() const override;

  // How often screens() was called.
  int reads() const { return reads_; }

 private:
  std::vector<platform::DisplayScreen> screens_;
  std::optional<size_t> mainIndex_;
  mutable int reads_ = 0;
};

}  // namespace test
}  // namespace orvane
