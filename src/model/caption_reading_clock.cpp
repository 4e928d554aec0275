/*
 * Works out how long a caption stays up from its letters, marks and digits and from when its text
 * first appeared under a key. holdUntil adds readingTime to that first moment, so growing text
 * does not restart the clock.
 */
#include "model/caption_reading_clock.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "foundation/text.h"

namespace orvane {
namespace {

constexpr char32_t kWideScalarStart = 0x2E80;
constexpr double kBaseSeconds = 0.8;
constexpr double kWidePerSecond = 7;
constexpr double kNarrowSeconds = 0.0625;
constexpr double kMinimumSeconds = 2;
constexpr double kMaximumSeconds = 8;

bool isAlphanumeric(char32_t scalar) {
  return (U_GET_GC_MASK(UChar32(scalar)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

}  // namespace

double CaptionReadingClock::readingTime(const QString& text) {
  qsizetype wide = 0;
  qsizetype narrow = 0;
  for (char32_t scalar : text.toUcs4()) {
    if (!isAlphanumeric(scalar)) continue;
    ++(scalar >= kWideScalarStart ? wide : narrow);
  }
  if (wide == 0 && narrow == 0) return 0;
  const double seconds =
      kBaseSeconds + double(wide) / kWidePerSecond + double(narrow) * kNarrowSeconds;
  // Five narrow letters give 1.1125 s and are raised to 2; 51 wide ones give about 8.09 s and are
  // cut to 8.
  return std::clamp(seconds, kMinimumSeconds, kMaximumSeconds);
}

std::optional<TimePoint> CaptionReadingClock::holdUntil(const QString& key, const QString& text,
                                                        TimePoint now) {
  if (text.isEmpty()) return std::nullopt;
  TimePoint firstShown = now;
  auto entry = shownAt_.find(key);
  if (entry != shownAt_.end() &&
      (entry->translation.startsWith(text) || text.startsWith(entry->translation))) {
    firstShown = entry->at;
    // Only a longer text replaces the stored one, so a caption shown shorter for a moment can grow
    // back without a restart.
    if (text::graphemeCount(text) > text::graphemeCount(entry->translation)) {
      entry->translation = text;
    }
  } else {
    // A known key keeps its place, so order_ holds each key once and the key added first is
    // evicted first.
    if (entry == shownAt_.end()) order_.append(key);
    shownAt_.insert(key, Shown{text, now});
    if (order_.size() > kMaxKeys) shownAt_.remove(order_.takeFirst());
  }
  const TimePoint until = firstShown + secondsToDuration(readingTime(text));
  if (until > now) return until;
  return std::nullopt;
}

}  // namespace orvane
