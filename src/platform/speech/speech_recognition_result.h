#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/samples/media_time.h"

namespace orvane::platform {

// A stretch of recognised text; words carry the recogniser's confidence in 0…1 when it gave one.
struct TranscriptionRun {
  QString text;
  std::optional<double> confidence;

  bool operator==(const TranscriptionRun&) const = default;
};

// One result of a transcriber module: a volatile result is replaced by later ones for the same
// audio; a final one is never revised.
struct SpeechRecognitionResult {
  std::vector<TranscriptionRun> runs;
  bool isFinal = false;
  MediaTimeRange range;
  // The audio up to which the module's results are final; invalid when it reports none.
  MediaTime finalizationTime;
  // Other readings of the same audio, most likely first; empty unless asked for.
  QStringList alternatives;

  QString text() const {
    QString joined;
    for (const TranscriptionRun& run : runs) joined += run.text;
    return joined;
  }

  bool operator==(const SpeechRecognitionResult&) const = default;
};

}  // namespace orvane::platform
