#pragma once

#include <QString>

namespace orvane::platform {

// A failure of the sound server or of one of its recordings. `code` is what the user is told,
// worded by a higher layer; `detail` is a diagnostic in English for the log; `systemMessage` is
// the sound server's own words for the failure, shown as it gives them (empty when it gave none).
struct AudioCaptureError {
  enum class Code {
    serverUnavailable,  // no sound server could be reached
    deviceNotFound,     // the device asked for is not there
    streamFailed,       // the server refused the recording or ended it with an error
    stoppedByUser,      // someone ended the recording from the sound settings
    deviceRemoved,      // the device went away while it was recorded
    serverLost,         // the connection to the sound server broke
  };

  Code code = Code::streamFailed;
  QString detail;
  QString systemMessage = {};

  bool operator==(const AudioCaptureError&) const = default;
};

}  // namespace orvane::platform
