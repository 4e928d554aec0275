#pragma once

#include <QString>
#include <cstdint>

namespace orvane {

// Failures of the audio road into a live transcriber.
struct LiveSpeechTranscriberError {
  enum class Kind { audioInputBackpressure, audioInputConversionFailed };

  Kind kind = Kind::audioInputConversionFailed;
  std::int64_t bufferLimit = 0;  // audioInputBackpressure only

  static LiveSpeechTranscriberError audioInputBackpressure(std::int64_t bufferLimit) {
    return {Kind::audioInputBackpressure, bufferLimit};
  }
  static LiveSpeechTranscriberError audioInputConversionFailed() {
    return {Kind::audioInputConversionFailed, 0};
  }

  // Equal in the case and, for backpressure, the limit.
  bool operator==(const LiveSpeechTranscriberError& other) const {
    return kind == other.kind &&
           (kind != Kind::audioInputBackpressure || bufferLimit == other.bufferLimit);
  }

  QString localizedDescription() const;
};

}  // namespace orvane
