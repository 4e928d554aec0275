#pragma once

#include "capture/capture_failure.h"
#include "foundation/failure.h"
#include "speech/transcriber_error.h"

namespace orvane {

// A failure of the own-voice channel: of its microphone or of its transcriber, as they gave it.
// It is a cancellation when theirs was (a start gave way to a newer start or a stop); the owner
// then stops the channel and says nothing.
class OwnVoiceChannelError
    : public Failure<OwnVoiceChannelError, CaptureFailure, TranscriberError> {
 public:
  using Failure::Failure;
};

}  // namespace orvane
