#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "foundation/scheduler.h"
#include "model/language_option.h"
#include "platform/samples/media_time.h"
#include "speech/recognition_metadata.h"
#include "speech/recognition_metadata_builder.h"
#include "speech/speech_sentence_merger.h"

namespace orvane {

// Turns the results of one recognition stream into sentence emissions with confidence and
// metadata: the merger decides where sentences end, the builder gives segment identities, and
// the assembly averages the confidences of the final results that formed a sentence. A token
// counts every change, so that a delayed flush of the held sentence can tell it went stale.
// Every operation is atomic; callers send the emissions on after it returned.
class SpeechSentenceAssembly {
 public:
  static constexpr Duration kFlushDelay = std::chrono::milliseconds(1200);
  static constexpr Duration kFlushDelayWithPendingVolatile = std::chrono::seconds(3);

  struct Emission {
    QString text;
    double confidence = 0;  // 0…1
    RecognitionMetadata metadata;
  };

  struct PendingFlush {
    std::uint64_t token = 0;
    Duration delay{};
  };

  // Emission times are read from `clock` (wall time and the monotonic uptime).
  explicit SpeechSentenceAssembly(const Scheduler& clock);

  // `text` is trimmed and not empty; `confidence` in 0…1. One or two emissions.
  std::vector<Emission> ingest(const QString& text, bool isFinal,
                               const platform::MediaTimeRange& range,
                               const platform::MediaTime& finalizedThrough, double confidence,
                               const QStringList& alternatives, const LanguageOption& source);
  // The held sentence as a final emission. Unless `force`, only while nothing changed since
  // `token` was handed out; `force` (the end of the stream) also takes the pending volatile
  // text along.
  std::optional<Emission> flushHeld(std::uint64_t token, bool force, const LanguageOption& source);
  // When a sentence is held: the token to flush it with, and how long to wait first.
  std::optional<PendingFlush> pendingFlush() const;

  std::uint64_t token() const;

 private:
  Emission emission(const QString& text, double confidence, bool isFinal,
                    const platform::MediaTimeRange& range, const QStringList& alternatives,
                    const LanguageOption& source);

  const Scheduler& clock_;
  mutable std::mutex lock_;
  SpeechSentenceMerger merger_;
  RecognitionMetadataBuilder metadataBuilder_;
  double confidenceTotal_ = 0;
  std::int64_t confidenceCount_ = 0;
  double lastConfidence_ = 0;
  std::uint64_t token_ = 0;
};

}  // namespace orvane
