#pragma once

#include <QString>
#include <variant>

#include "platform/speech/speech_platform_error.h"
#include "speech/live_speech_transcriber_error.h"
#include "speech/speech_error.h"

namespace orvane {

// Any failure a live transcriber reports: from start() or through its delegate's didFail.
class TranscriberError {
 public:
  // The start gave way to a newer start, a stop or the cancellation of its caller.
  struct Cancellation {
    bool operator==(const Cancellation&) const = default;
  };
  using Value = std::variant<Cancellation, SpeechError, LiveSpeechTranscriberError,
                             platform::SpeechPlatformError>;

  static TranscriberError cancelled() { return TranscriberError(Cancellation{}); }
  TranscriberError(Cancellation value) : value_(value) {}
  TranscriberError(SpeechError value) : value_(value) {}
  TranscriberError(LiveSpeechTranscriberError value) : value_(value) {}
  TranscriberError(platform::SpeechPlatformError value) : value_(std::move(value)) {}

  bool isCancellation() const { return std::holds_alternative<Cancellation>(value_); }
  const Value& value() const { return value_; }
  template <class T>
  const T* as() const {
    return std::get_if<T>(&value_);
  }

  QString localizedDescription() const;

  bool operator==(const TranscriberError&) const = default;

 private:
  Value value_;
};

}  // namespace orvane
