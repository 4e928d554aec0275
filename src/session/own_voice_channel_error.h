#pragma once

#include <QString>
#include <variant>

#include "capture/capture_failure.h"
#include "speech/transcriber_error.h"

namespace orvane {

// A failure of the own-voice channel: of its microphone or of its transcriber, as they gave it.
class OwnVoiceChannelError {
 public:
  using Value = std::variant<CaptureFailure, TranscriberError>;

  OwnVoiceChannelError(CaptureFailure value) : value_(std::move(value)) {}
  OwnVoiceChannelError(TranscriberError value) : value_(std::move(value)) {}

  // A start gave way to a newer start or a stop; the owner stops the channel and says nothing.
  bool isCancellation() const;
  const Value& value() const { return value_; }
  template <class T>
  const T* as() const {
    return std::get_if<T>(&value_);
  }

  QString localizedDescription() const;

  bool operator==(const OwnVoiceChannelError&) const = default;

 private:
  Value value_;
};

}  // namespace orvane
