#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "model/language_option.h"
#include "platform/samples/media_time.h"
#include "speech/recognition_metadata.h"

namespace orvane {

// Gives the emissions of one recognition stream their metadata: a segment keeps its identifier
// while it is revised and its audio keeps overlapping; the first emission after a final one
// starts a new segment. Not synchronised: its owner locks.
struct RecognitionMetadataBuilder {
  static constexpr double kOverlapTolerance = 0.05;  // seconds
  static constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ULL;
  static constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

  std::optional<QString> lastSegmentId;
  std::optional<platform::MediaTimeRange> lastAudioRange;
  std::optional<QString> lastSourceText;
  QStringList lastAlternatives;
  std::int64_t lastRevision = 0;
  bool lastSegmentIsFinal = false;
  std::int64_t nextFallbackSegmentIndex = 0;

  // May advance the fallback counter.
  QString segmentId(const QString& source, const platform::MediaTimeRange& range);
  // Within 0.05 s of each other counts as overlapping; a range with a non-finite bound overlaps
  // nothing.
  static bool audioRangesOverlap(const platform::MediaTimeRange& a,
                                 const platform::MediaTimeRange& b);
  static std::uint64_t fingerprint(const QString& text);

  // The one step per emission; keyed by the language's id.
  RecognitionMetadata makeMetadata(const LanguageOption& source, const QString& text, bool isFinal,
                                   const platform::MediaTimeRange& range,
                                   const QStringList& alternatives, const QDateTime& emittedAt,
                                   double emittedAtUptime);
};

}  // namespace orvane
