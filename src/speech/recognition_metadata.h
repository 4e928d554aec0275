#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "platform/samples/media_time.h"

namespace orvane {

// What travels with every text a live transcriber reports: the recognised segment it belongs
// to and how often that segment was revised, whether it is final, the audio it covers, a
// fingerprint of the text and when it was emitted.
struct RecognitionMetadata {
  QString segmentId;  // "apple:<language id>:<start ms>" or "apple:<language id>:fallback-<n>"
  std::int64_t revision = 1;
  QStringList alternatives;  // only with a final result reported as a whole
  bool isFinal = false;
  platform::MediaTimeRange audioRange;
  std::uint64_t sourceTextFingerprint = 0;  // FNV-1a 64 of the text's UTF-8 bytes
  QDateTime emittedAt;
  double emittedAtUptime = 0;  // seconds, the clock of the latency marks

  bool operator==(const RecognitionMetadata&) const = default;
};

}  // namespace orvane
