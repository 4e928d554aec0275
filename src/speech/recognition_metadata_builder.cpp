/*
 * Turns one recognised text and its audio range into metadata. makeMetadata first gets an
 * identifier from segmentId, which reads the state left by the previous emission, then derives the
 * revision from that same state and only then overwrites it. Emissions must therefore arrive in
 * order, with one builder for each stream.
 */
#include "speech/recognition_metadata_builder.h"

#include <cmath>

namespace orvane {

bool RecognitionMetadataBuilder::audioRangesOverlap(const platform::MediaTimeRange& a,
                                                    const platform::MediaTimeRange& b) {
  const double aStart = a.start.seconds();
  const double aEnd = a.end().seconds();
  const double bStart = b.start.seconds();
  const double bEnd = b.end().seconds();
  // An infinite end would otherwise overlap every later range.
  if (!std::isfinite(aStart) || !std::isfinite(aEnd) || !std::isfinite(bStart) ||
      !std::isfinite(bEnd)) {
    return false;
  }
  return bEnd + kOverlapTolerance >= aStart && aEnd >= bStart - kOverlapTolerance;
}

QString RecognitionMetadataBuilder::segmentId(const QString& source,
                                              const platform::MediaTimeRange& range) {
  // Only the previous emission's range is compared, so a segment can move along: 1.0–2.0, 1.9–3.0
  // and 2.9–4.0 share one identifier although the first and last do not touch.
  if (lastSegmentId && !lastSegmentIsFinal && lastAudioRange &&
      audioRangesOverlap(range, *lastAudioRange)) {
    return *lastSegmentId;
  }
  const double start = range.start.seconds();
  // -1 marks a start without usable time, so a real start that rounds to -1 ms takes the same way.
  std::int64_t milliseconds = -1;
  // Beyond ±2^63 ms is no audio time; it is treated like a time that is not a number.
  if (std::isfinite(start) && std::abs(start * 1000) < 9.0e18) {
    milliseconds = static_cast<std::int64_t>(std::round(start * 1000));  // halves away from zero
  }
  if (milliseconds != -1) {
    return QStringLiteral("apple:") + source + u':' + QString::number(milliseconds);
  }
  // Without a usable start an open segment is taken to go on.
  if (lastSegmentId && !lastSegmentIsFinal) return *lastSegmentId;
  // Not reset by a final result, so fallback numbers do not repeat within one builder.
  ++nextFallbackSegmentIndex;
  return QStringLiteral("apple:") + source + QStringLiteral(":fallback-") +
         QString::number(nextFallbackSegmentIndex);
}

std::uint64_t RecognitionMetadataBuilder::fingerprint(const QString& text) {
  std::uint64_t hash = kFnvOffsetBasis;
  // Where char is signed, a byte from 0x80 up would spread its sign into the upper bits of the
  // hash; the cast prevents that. The product wraps modulo 2^64, as FNV-1a expects.
  for (const char byte : text.toUtf8()) {
    hash ^= static_cast<std::uint8_t>(byte);
    hash *= kFnvPrime;
  }
  return hash;
}

RecognitionMetadata RecognitionMetadataBuilder::makeMetadata(const LanguageOption& source,
                                                             const QString& text, bool isFinal,
                                                             const platform::MediaTimeRange& range,
                                                             const QStringList& alternatives,
                                                             const QDateTime& emittedAt,
                                                             double emittedAtUptime) {
  const QString id = segmentId(source.id, range);
  // Equal identifiers decide here, not overlap. A segment that starts on the same millisecond as
  // the final one before it goes on counting.
  const std::int64_t revision = lastSegmentId && *lastSegmentId == id ? lastRevision + 1 : 1;
  lastSegmentId = id;
  lastAudioRange = range;
  lastSourceText = text;
  lastAlternatives = alternatives;
  lastRevision = revision;
  lastSegmentIsFinal = isFinal;
  return RecognitionMetadata{.segmentId = id,
                             .revision = revision,
                             .alternatives = alternatives,
                             .isFinal = isFinal,
                             .audioRange = range,
                             .sourceTextFingerprint = fingerprint(text),
                             .emittedAt = emittedAt,
                             .emittedAtUptime = emittedAtUptime};
}

}  // namespace orvane
