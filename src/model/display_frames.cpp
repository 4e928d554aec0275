/*
 * Computes where a display form's panel goes and keeps one saved frame per form in the user
 * defaults. The three placement functions are pure: they take rectangles and sizes and return a
 * new rectangle, so the caller chooses the screen and applies the result. Storing and loading
 * share one key function and one usability check, which keeps a frame that cannot be shown from
 * passing in either direction. The elapsed-time text is independent of the rest.
 */
#include "model/display_frames.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/user_defaults.h"

namespace orvane {

namespace {

// At least `minimum`, at most the larger of `minimum` and `room`.
double fitted(double value, double minimum, double room) {
  // The inner `max` keeps the upper bound from falling below the minimum: a minimum of 320 with
  // room for 284 gives 320, wider than the room.
  return std::min(std::max(value, minimum), std::max(minimum, room));
}

bool isUsable(const platform::Rect& frame) {
  return frame.isFinite() && frame.width > 0 && frame.height > 0;
}

}  // namespace

QString displayFrameKey(AnswerDisplayMode mode) {
  return QLatin1String(kDisplayFrameKeyPrefix) + toRaw(mode);
}

platform::Rect defaultPanelFrame(AnswerDisplayMode mode, const platform::Size& wanted,
                                 const platform::Rect& screen) {
  const platform::Size minimum = minimumWindowSize(mode);
  const double width = fitted(wanted.width, minimum.width, screen.width - 16);
  const double height = fitted(wanted.height, minimum.height, screen.height - 16);
  const double x = screen.midX() - width / 2;
  const double y =
      mode == AnswerDisplayMode::captionBar ? screen.minY() + 48 : screen.midY() - height / 2;
  return {x, y, width, height};
}

platform::Rect fitFrameToBestScreen(const platform::Rect& frame,
                                    const std::vector<platform::Rect>& screens,
                                    const platform::Size& minimum) {
  if (screens.empty()) return frame;
  const platform::Rect* best = &screens.front();
  double bestArea = frame.intersectionArea(*best);
  for (const platform::Rect& screen : screens) {
    const double area = frame.intersectionArea(screen);
    // The strict comparison keeps the earlier screen on equal areas, and the first one when every
    // area is 0.
    if (area > bestArea) {
      best = &screen;
      bestArea = area;
    }
  }
  const double width = fitted(frame.width, minimum.width, best->width - 16);
  const double height = fitted(frame.height, minimum.height, best->height - 16);
  // The position is limited with the fitted size, not the saved one. With x 3000, width 640 and a
  // screen from 0 to 1440, x becomes 800. A panel wider than the screen starts at its left edge.
  const double x =
      std::min(std::max(frame.x, best->minX()), std::max(best->minX(), best->maxX() - width));
  const double y =
      std::min(std::max(frame.y, best->minY()), std::max(best->minY(), best->maxY() - height));
  return {x, y, width, height};
}

platform::Rect expandedCaptionBarFrame(const platform::Rect& frame, double neededHeight,
                                       const platform::Rect& screen) {
  if (std::isnan(neededHeight)) return frame;
  // Taking the current height into the limit leaves a bar that is already taller than 40 % as it
  // is.
  const double limit = std::max(frame.height, std::floor(screen.height * 0.4));
  const double target = std::min(std::max(frame.height, std::ceil(neededHeight)), limit);
  if (target <= frame.height + 0.5) return frame;
  // Growing downwards keeps the top edge: a top at 820 and a target of 300 give y 520.
  double y = frame.midY() < screen.midY() ? frame.y : frame.maxY() - target;
  y = std::min(std::max(y, screen.minY()), std::max(screen.minY(), screen.maxY() - target));
  return {frame.x, y, frame.width, target};
}

void storeDisplayFrame(const platform::Rect& frame, AnswerDisplayMode mode,
                       UserDefaults& defaults) {
  if (!isUsable(frame)) return;
  defaults.set(displayFrameKey(mode), platform::rectToString(frame));
}

std::optional<platform::Rect> loadDisplayFrame(AnswerDisplayMode mode,
                                               const UserDefaults& defaults) {
  const auto text = defaults.stringValue(displayFrameKey(mode));
  if (!text) return std::nullopt;
  const platform::Rect frame = platform::rectFromString(*text);
  if (!isUsable(frame)) return std::nullopt;
  return frame;
}

QString formatElapsedTime(double seconds) {
  qint64 whole = 0;
  // 2^63 is the first double above the qint64 range, and casting it or anything larger would be
  // undefined.
  if (seconds >= 9223372036854775808.0) {
    whole = std::numeric_limits<qint64>::max();
  } else if (seconds > 0) {  // NaN and negative times stay 0
    whole = static_cast<qint64>(std::trunc(seconds));
  }
  const qint64 hours = whole / 3600;
  const qint64 minutes = whole / 60 % 60;
  const qint64 secs = whole % 60;
  const auto twoDigits = [](qint64 value) {
    return QString::number(value).rightJustified(2, u'0');
  };
  if (hours == 0) return twoDigits(minutes) + u':' + twoDigits(secs);
  return QString::number(hours) + u':' + twoDigits(minutes) + u':' + twoDigits(secs);
}

}  // namespace orvane
