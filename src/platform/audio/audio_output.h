#pragma once

#include <QString>

namespace orvane::platform {

// An audio output of the computer whose sound can be recorded.
struct AudioOutput {
  QString id;    // the output device's own name on the sound server
  QString name;  // for people
  // The source that carries what the output plays.
  QString monitorSource;

  bool operator==(const AudioOutput&) const = default;
};

}  // namespace orvane::platform
