/*
 * Does exact rational time arithmetic on a value over a timescale, with infinities, indefinite and
 * invalid as extra kinds. Sums and differences both go through combine, which settles the special
 * kinds and the epochs before addNumeric works on the numbers. Intermediate results are 128 bits
 * wide, and what does not fit 64 bits at the end becomes an infinity of the same sign. Ranges are
 * built on the same operators, so an invalid operand carries through to an invalid duration.
 */
#include "platform/samples/media_time.h"

#include <cmath>
#include <limits>
#include <numeric>

namespace orvane::platform {

namespace {

// A 64-bit value times a 32-bit timescale needs up to 95 bits, so these products cannot overflow
// here. The __extension__ keyword keeps pedantic builds from warning about the type.
__extension__ using Wide = __int128;

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

bool fitsInt64(Wide value) { return value >= kInt64Min && value <= kInt64Max; }

// Gives the order of kinds that compare() uses when at least one side is not numeric: negative
// infinity is lowest and invalid is highest.
int rank(MediaTime::Kind kind) {
  switch (kind) {
    case MediaTime::Kind::negativeInfinity:
      return 0;
    case MediaTime::Kind::numeric:
      return 1;
    case MediaTime::Kind::indefinite:
      return 2;
    case MediaTime::Kind::positiveInfinity:
      return 3;
    case MediaTime::Kind::invalid:
      return 4;
  }
  return 4;
}

// value * to / from, rounded half away from zero.
Wide rescale(Wide value, std::int32_t from, std::int32_t to) {
  const Wide scaled = value * to;
  const Wide quotient = scaled / from;
  const Wide remainder = scaled % from;
  const Wide twice = (remainder < 0 ? -remainder : remainder) * 2;
  // Division truncates toward zero, so rounding moves one step away from it. For -5 from scale 2
  // to 1, the quotient is -2 and the remainder -1; twice 1 reaches 2, giving -3. The sign is taken
  // from scaled because the quotient may be 0.
  if (twice >= from) {
    return scaled < 0 ? quotient - 1 : quotient + 1;
  }
  return quotient;
}

MediaTime saturated(Wide value) {
  return value > 0 ? MediaTime::positiveInfinity() : MediaTime::negativeInfinity();
}

MediaTime negated(const MediaTime& t) {
  switch (t.kind) {
    case MediaTime::Kind::positiveInfinity:
      return MediaTime::negativeInfinity();
    case MediaTime::Kind::negativeInfinity:
      return MediaTime::positiveInfinity();
    default:
      return t;  // numeric times are negated by the caller
  }
}

// Adds a/ta and b/tb, exactly where a common timescale allows it and rounded otherwise.
MediaTime addNumeric(Wide a, std::int32_t ta, Wide b, std::int32_t tb, std::int64_t epoch) {
  if (ta == tb) {
    const Wide sum = a + b;
    return fitsInt64(sum) ? MediaTime::make(static_cast<std::int64_t>(sum), ta, epoch)
                          : saturated(sum);
  }
  const std::int64_t common =
      std::lcm(static_cast<std::int64_t>(ta), static_cast<std::int64_t>(tb));
  // The exact path: 1/600 + 1/1000 has the common scale 3000 and gives 5 + 3, that is 8/3000.
  if (common <= kInt32Max) {
    const Wide sum = a * (common / ta) + b * (common / tb);
    if (fitsInt64(sum)) {
      return MediaTime::make(static_cast<std::int64_t>(sum), static_cast<std::int32_t>(common),
                             epoch);
    }
  }
  // Reached when the common scale exceeds 32 bits or the sum at that scale exceeds 64. Each
  // operand is rounded to the larger of the two scales: 1/44100 brought to 1000000000 becomes
  // 22676.
  const std::int32_t finer = ta > tb ? ta : tb;
  const Wide sum = rescale(a, ta, finer) + rescale(b, tb, finer);
  return fitsInt64(sum) ? MediaTime::make(static_cast<std::int64_t>(sum), finer, epoch)
                        : saturated(sum);
}

MediaTime combine(const MediaTime& a, const MediaTime& b, bool subtract) {
  if (!a.isValid() || !b.isValid()) return MediaTime::invalid();
  // Only infinities are flipped here, which lets the checks below treat subtraction as addition. A
  // numeric b keeps its sign until bValue is formed.
  const MediaTime right = subtract ? negated(b) : b;
  if (a.kind == MediaTime::Kind::indefinite || right.kind == MediaTime::Kind::indefinite) {
    return MediaTime::indefinite();
  }
  const bool aInfinite = !a.isNumeric();
  const bool bInfinite = !right.isNumeric();
  if (aInfinite && bInfinite) {
    // Infinities of opposite sign have no defined sum, and after the flip that includes positive
    // infinity minus itself.
    return a.kind == right.kind ? a : MediaTime::indefinite();
  }
  // An infinity outweighs any numeric operand, and it returns before epochs are compared.
  if (aInfinite) return a;
  if (bInfinite) return right;
  // A time plus a duration keeps the time's epoch; the difference of two times of one epoch is a
  // duration.
  std::int64_t epoch = 0;
  if (subtract) {
    // Epoch 2 minus epoch 2 gives epoch 0, and 2 minus 0 stays 2. Both 2 minus 1 and 0 minus 2 are
    // invalid.
    if (a.epoch != b.epoch && b.epoch != 0) return MediaTime::invalid();
    epoch = a.epoch == b.epoch ? 0 : a.epoch;
  } else {
    // When adding, epoch 0 combines with any other, but two different nonzero epochs do not mix.
    if (a.epoch != b.epoch && a.epoch != 0 && b.epoch != 0) return MediaTime::invalid();
    epoch = a.epoch != 0 ? a.epoch : b.epoch;
  }
  // Widened before negating, because the negative of the smallest 64-bit value does not fit in 64
  // bits.
  const Wide bValue = subtract ? -static_cast<Wide>(b.value) : static_cast<Wide>(b.value);
  return addNumeric(a.value, a.timescale, bValue, b.timescale, epoch);
}

}  // namespace

MediaTime MediaTime::make(std::int64_t value, std::int32_t timescale, std::int64_t epoch) {
  // Every numeric time built here passes this check, so later divisions by the timescale never
  // meet zero.
  if (timescale < 1) return invalid();
  MediaTime t;
  t.value = value;
  t.timescale = timescale;
  t.kind = Kind::numeric;
  t.epoch = epoch;
  return t;
}

MediaTime MediaTime::fromSeconds(double seconds, std::int32_t timescale) {
  if (std::isnan(seconds) || timescale < 1) return invalid();
  if (std::isinf(seconds)) return seconds > 0 ? positiveInfinity() : negativeInfinity();
  // Rounds to the nearest tick, halves away from zero: 0.1 s at timescale 16 is 1.6 and becomes 2
  // ticks.
  const double scaled = std::round(seconds * static_cast<double>(timescale));
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (scaled >= 9223372036854775808.0) return positiveInfinity();
  // Strictly less, since -2^63 itself fits. Both bounds must be tested before the cast, which is
  // undefined for values out of range.
  if (scaled < -9223372036854775808.0) return negativeInfinity();
  return make(static_cast<std::int64_t>(scaled), timescale);
}

MediaTime MediaTime::positiveInfinity() {
  MediaTime t;
  t.kind = Kind::positiveInfinity;
  return t;
}

MediaTime MediaTime::negativeInfinity() {
  MediaTime t;
  t.kind = Kind::negativeInfinity;
  return t;
}

MediaTime MediaTime::indefinite() {
  MediaTime t;
  t.kind = Kind::indefinite;
  return t;
}

double MediaTime::seconds() const {
  switch (kind) {
    case Kind::numeric:
      return static_cast<double>(value) / static_cast<double>(timescale);
    case Kind::positiveInfinity:
      return std::numeric_limits<double>::infinity();
    case Kind::negativeInfinity:
      return -std::numeric_limits<double>::infinity();
    case Kind::invalid:
    case Kind::indefinite:
      break;
  }
  return std::numeric_limits<double>::quiet_NaN();
}

int MediaTime::compare(const MediaTime& a, const MediaTime& b) {
  if (a.isNumeric() && b.isNumeric()) {
    // The epoch decides first, so a time in a later epoch is greater whatever its value.
    if (a.epoch != b.epoch) return a.epoch < b.epoch ? -1 : 1;
    // Cross-multiplying avoids division and rounding: 1/2 against 600/1200 compares 1200 with 1200
    // and is equal.
    const Wide left = static_cast<Wide>(a.value) * b.timescale;
    const Wide right = static_cast<Wide>(b.value) * a.timescale;
    return left < right ? -1 : (left > right ? 1 : 0);
  }
  // Two times of the same special kind compare equal, including two invalid ones.
  const int ra = rank(a.kind);
  const int rb = rank(b.kind);
  return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

MediaTime operator+(const MediaTime& a, const MediaTime& b) { return combine(a, b, false); }

MediaTime operator-(const MediaTime& a, const MediaTime& b) { return combine(a, b, true); }

MediaTimeRange MediaTimeRange::fromSeconds(double start, double duration) {
  return {MediaTime::fromSeconds(start), MediaTime::fromSeconds(duration)};
}

MediaTimeRange MediaTimeRange::fromStartEnd(const MediaTime& start, const MediaTime& end) {
  // Ends of one epoch give a duration of epoch 0, as isValid() demands. An end before the start
  // gives a negative duration, which isValid() rejects.
  return {start, end - start};
}

bool MediaTimeRange::isValid() const {
  if (!start.isValid() || !duration.isValid() || duration.epoch != 0) return false;
  switch (duration.kind) {
    case MediaTime::Kind::numeric:
      return duration.value >= 0;
    case MediaTime::Kind::positiveInfinity:
    case MediaTime::Kind::indefinite:
      return true;
    default:
      return false;
  }
}

// The result spans any gap between the two: ranges from 1 s to 3 s and from 5 s to 6 s give a
// start of 1 s and a duration of 5 s. Invalid ranks highest in compare(), so an invalid end is the
// one chosen and makes the duration invalid.
MediaTimeRange MediaTimeRange::unionOf(const MediaTimeRange& a, const MediaTimeRange& b) {
  const MediaTime start = MediaTime::compare(a.start, b.start) <= 0 ? a.start : b.start;
  const MediaTime aEnd = a.end();
  const MediaTime bEnd = b.end();
  const MediaTime end = MediaTime::compare(aEnd, bEnd) >= 0 ? aEnd : bEnd;
  return fromStartEnd(start, end);
}

}  // namespace orvane::platform
