#pragma once

#include <QCoroTask>
#include <QString>
#include <expected>

#include "foundation/cancellation.h"
#include "foundation/scheduler.h"
#include "platform/media/media_service.h"
#include "platform/speech/speech_service.h"
#include "speech/import/audio_import_failure.h"

namespace orvane {

// Offline transcription of a whole audio file by the request-based recogniser. Holds no state.
class RecognizerFileTranscriber {
 public:
  // The final text of the recognition of `source` in `localeIdentifier` ("en-US"). Fails with
  // SpeechError::notAuthorized without speech permission, with
  // AudioImportError::unsupportedLanguage when no recogniser for the locale is available, with
  // the media library's or recogniser's error, and with a cancellation when `cancellation`
  // fires first; whichever of the final result, an error and the cancellation comes first ends
  // the call. Main thread, cancellation included.
  static QCoro::Task<std::expected<QString, AudioImportFailure>> transcribe(
      platform::SpeechService& speech, platform::MediaService& media, Scheduler& scheduler,
      QString source, QString localeIdentifier, CancellationToken cancellation);
};

}  // namespace orvane
