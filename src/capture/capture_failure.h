#pragma once

#include <QString>
#include <variant>

#include "capture/capture_error.h"
#include "capture/system_audio_capture_lifecycle_outcome.h"
#include "platform/audio/audio_capture_error.h"

namespace orvane {

// Any failure a capture reports: from a start, or through its delegate once it ran.
class CaptureFailure {
 public:
  // The start gave way to a newer start or a stop; callers ignore it.
  struct Cancellation {
    bool operator==(const Cancellation&) const = default;
  };
  using Value = std::variant<Cancellation, CaptureError, SystemAudioCaptureLifecycleOutcome,
                             platform::AudioCaptureError>;

  static CaptureFailure cancelled() { return CaptureFailure(Cancellation{}); }
  CaptureFailure(Cancellation value) : value_(value) {}
  CaptureFailure(CaptureError value) : value_(value) {}
  CaptureFailure(SystemAudioCaptureLifecycleOutcome value) : value_(value) {}
  CaptureFailure(platform::AudioCaptureError value) : value_(std::move(value)) {}

  bool isCancellation() const { return std::holds_alternative<Cancellation>(value_); }
  const Value& value() const { return value_; }
  template <class T>
  const T* as() const {
    return std::get_if<T>(&value_);
  }

  // Worded in the interface language of the moment it is called.
  QString localizedDescription() const;

  bool operator==(const CaptureFailure&) const = default;

 private:
  Value value_;
};

}  // namespace orvane
