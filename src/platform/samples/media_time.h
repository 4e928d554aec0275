#pragma once

#include <cstdint>

namespace orvane::platform {

// A point on an audio timeline as a rational number of seconds (value / timescale), with the
// special values a recogniser reports: invalid (no time), the two infinities and indefinite.
// Times of different epochs are never mixed by arithmetic.
struct MediaTime {
  enum class Kind : std::uint8_t {
    invalid,
    numeric,
    positiveInfinity,
    negativeInfinity,
    indefinite
  };

  std::int64_t value = 0;
  std::int32_t timescale = 0;
  Kind kind = Kind::invalid;
  std::int64_t epoch = 0;

  static constexpr std::int32_t kPreferredTimescale = 1'000'000'000;

  static MediaTime invalid() { return {}; }
  // A timescale below 1 gives an invalid time.
  static MediaTime make(std::int64_t value, std::int32_t timescale, std::int64_t epoch = 0);
  // NaN gives an invalid time, the infinities the infinite times; magnitudes beyond the range of
  // the timescale saturate to an infinity.
  static MediaTime fromSeconds(double seconds, std::int32_t timescale = kPreferredTimescale);
  static MediaTime positiveInfinity();
  static MediaTime negativeInfinity();
  static MediaTime indefinite();

  bool isValid() const { return kind != Kind::invalid; }
  // Valid and finite.
  bool isNumeric() const { return kind == Kind::numeric; }
  // NaN for invalid and indefinite times, the infinities for the infinite ones.
  double seconds() const;

  // The total order of recognisers' time stamps: a smaller epoch first; negative infinity,
  // numbers, indefinite, positive infinity, invalid. -1, 0 or 1.
  static int compare(const MediaTime& a, const MediaTime& b);

  // Exact while the common timescale and the value fit; beyond that rounded to the finer
  // timescale. A time plus a duration (epoch 0) keeps the time's epoch; the difference of two
  // times of one epoch is a duration. Invalid operands or mixed epochs give an invalid time;
  // infinities follow the usual rules.
  friend MediaTime operator+(const MediaTime& a, const MediaTime& b);
  friend MediaTime operator-(const MediaTime& a, const MediaTime& b);

  // Same kind, value, timescale and epoch (1/2 and 2/4 differ; compare() calls them equal).
  bool operator==(const MediaTime&) const = default;
};

// A stretch of audio: a start and a duration.
struct MediaTimeRange {
  MediaTime start;
  MediaTime duration;

  static MediaTimeRange fromSeconds(double start, double duration);
  // [start, end): the duration is end - start.
  static MediaTimeRange fromStartEnd(const MediaTime& start, const MediaTime& end);
  static MediaTimeRange invalid() { return {}; }

  // Both times valid, the duration of epoch 0 and not negative.
  bool isValid() const;
  MediaTime end() const { return start + duration; }
  // The smallest range holding both.
  static MediaTimeRange unionOf(const MediaTimeRange& a, const MediaTimeRange& b);

  bool operator==(const MediaTimeRange&) const = default;
};

}  // namespace orvane::platform
