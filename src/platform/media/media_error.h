#pragma once

#include <QString>

namespace orvane::platform {

// A failure of the media library. `code` is what the user is told, worded by a higher layer;
// `detail` is a diagnostic in English for the log; `systemMessage` is the library's or the
// system's own words for the failure, shown as they give them (empty when there are none).
struct MediaError {
  enum class Code {
    unreadable,      // the file cannot be opened or read (missing, no permission, not a file)
    invalidData,     // not a media file this computer can read: empty, damaged, unknown format
    noAudio,         // a media file without an audio track
    encodingFailed,  // the audio could not be encoded
    writeFailed,     // the destination could not be created or written
    cancelled,
  };

  Code code = Code::invalidData;
  QString detail;
  QString systemMessage = {};

  bool operator==(const MediaError&) const = default;
};

}  // namespace orvane::platform
