#pragma once

#include <QString>
#include <variant>

#include "foundation/files.h"
#include "platform/media/media_error.h"
#include "platform/speech/speech_platform_error.h"
#include "speech/import/audio_import_error.h"
#include "speech/speech_error.h"

namespace orvane {

// Any failure of importing a recording: the import's own errors, the recogniser's, the media
// library's, the file system's, or the cancellation of the caller.
class AudioImportFailure {
 public:
  struct Cancellation {
    bool operator==(const Cancellation&) const = default;
  };
  using Value = std::variant<AudioImportError, SpeechError, platform::MediaError,
                             platform::SpeechPlatformError, files::FileError, Cancellation>;

  static AudioImportFailure cancelled() { return AudioImportFailure(Cancellation{}); }
  AudioImportFailure(AudioImportError value) : value_(std::move(value)) {}
  AudioImportFailure(SpeechError value) : value_(value) {}
  // A cancelled media operation is a cancellation.
  AudioImportFailure(platform::MediaError value);
  AudioImportFailure(platform::SpeechPlatformError value) : value_(std::move(value)) {}
  AudioImportFailure(files::FileError value) : value_(std::move(value)) {}
  AudioImportFailure(Cancellation value) : value_(value) {}

  bool isCancellation() const { return std::holds_alternative<Cancellation>(value_); }
  const Value& value() const { return value_; }
  template <class T>
  const T* as() const {
    return std::get_if<T>(&value_);
  }

  // In the current interface language; what the import shows as the file's failure.
  QString localizedDescription() const;

  bool operator==(const AudioImportFailure&) const = default;

 private:
  Value value_;
};

}  // namespace orvane
