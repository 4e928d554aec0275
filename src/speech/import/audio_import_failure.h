#pragma once

#include <QString>

#include "foundation/failure.h"
#include "foundation/files.h"
#include "platform/media/media_error.h"
#include "platform/speech/speech_platform_error.h"
#include "speech/import/audio_import_error.h"
#include "speech/speech_error.h"

namespace orvane {

// Any failure of importing a recording: the import's own errors, the recogniser's, the media
// library's, the file system's, or the cancellation of the caller.
class AudioImportFailure
    : public Failure<AudioImportFailure, AudioImportError, SpeechError, platform::MediaError,
                     platform::SpeechPlatformError, files::FileError> {
 public:
  using Failure::Failure;
  // A cancelled media operation is a cancellation.
  AudioImportFailure(platform::MediaError error);

  // In the current interface language; what the import shows as the file's failure.
  QString localizedDescription() const;
};

}  // namespace orvane
