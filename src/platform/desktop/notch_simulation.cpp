/*
 * Turns an environment variable's text into a size and puts a notched screen of that size in the
 * real main screen's place. Both list methods read the variable anew and build from the real main
 * frame, so their results agree while neither changes. Without a usable size or a main screen, the
 * real answer passes through.
 */
#include "platform/desktop/notch_simulation.h"

#include <cmath>

#include "foundation/env.h"
#include "foundation/regex.h"

namespace orvane::platform {

std::optional<Size> parseSimulatedScreenSize(const QString& value) {
  // Plain decimal numbers only: "inf", "nan" or hexadecimal text must not make a screen.
  static const Regex decimal(
      QStringLiteral(R"([-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:e[-+]?[0-9]+)?)"));
  QList<double> numbers;
  for (const QString& piece : value.toLower().split(u'x', Qt::SkipEmptyParts)) {
    // Skipped, not refused: "1512xfoox982" still gives 1512 × 982, while "1512x982pt" leaves one
    // number and so none.
    if (!decimal.matchesWhole(piece)) continue;
    bool ok = false;
    const double number = piece.toDouble(&ok);
    if (ok && std::isfinite(number)) numbers.append(number);
  }
  if (numbers.size() != 2 || numbers[0] < kSimulatedMinimumWidth ||
      numbers[1] < kSimulatedMinimumHeight) {
    return std::nullopt;
  }
  return Size{numbers[0], numbers[1]};
}

DisplayScreen simulatedNotchedScreen(const Size& size, const Rect& real) {
  DisplayScreen screen;
  // Y grows upward, so the top edge is maxY: 1512 × 982 on a 1920 × 1080 screen at the origin
  // starts at (204, 98).
  screen.frame = {real.midX() - size.width / 2, real.maxY() - size.height, size.width, size.height};
  const Rect& f = screen.frame;
  screen.visibleFrame = {f.minX(), f.minY(), size.width, size.height - kSimulatedNotchHeight};
  screen.topInset = kSimulatedNotchHeight;
  const double barY = f.maxY() - kSimulatedNotchHeight;
  // For a width of 1512, 756 - 100 leaves 656 on each side of the notch.
  const double sideWidth = size.width / 2 - kSimulatedNotchWidth / 2;
  screen.auxiliaryTopLeftArea = Rect{f.minX(), barY, sideWidth, kSimulatedNotchHeight};
  screen.auxiliaryTopRightArea =
      Rect{f.midX() + kSimulatedNotchWidth / 2, barY, sideWidth, kSimulatedNotchHeight};
  return screen;
}

namespace {

std::optional<Size> requestedSize() {
  const auto value = env::value(kSimulateScreenVariable);
  if (!value) return std::nullopt;
  return parseSimulatedScreenSize(*value);
}

}  // namespace

std::vector<DisplayScreen> NotchSimulatingScreenList::screens() const {
  std::vector<DisplayScreen> all = real_.screens();
  const auto size = requestedSize();
  if (!size) return all;
  const auto main = real_.mainScreen();
  if (!main) return all;
  for (DisplayScreen& screen : all) {
    // Matched by value, as the two calls return separate copies.
    if (screen == *main) {
      screen = simulatedNotchedScreen(*size, main->frame);
      break;
    }
  }
  return all;
}

std::optional<DisplayScreen> NotchSimulatingScreenList::mainScreen() const {
  auto main = real_.mainScreen();
  const auto size = requestedSize();
  if (main && size) return simulatedNotchedScreen(*size, main->frame);
  return main;
}

}  // namespace orvane::platform
