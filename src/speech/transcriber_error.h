#pragma once

#include <QString>

#include "foundation/failure.h"
#include "platform/speech/speech_platform_error.h"
#include "speech/live_speech_transcriber_error.h"
#include "speech/speech_error.h"

namespace orvane {

// Any failure a live transcriber reports: from start() or through its delegate's didFail. A
// cancellation is a start that gave way to a newer start, a stop or the cancellation of its
// caller.
class TranscriberError : public Failure<TranscriberError, SpeechError, LiveSpeechTranscriberError,
                                        platform::SpeechPlatformError> {
 public:
  using Failure::Failure;

  QString localizedDescription() const;
};

}  // namespace orvane
