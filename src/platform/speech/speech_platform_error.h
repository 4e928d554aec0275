#pragma once

#include <QString>

namespace orvane::platform {

// A failure of the recogniser itself. `code` is what the user is told, worded by a higher layer;
// `detail` is a diagnostic in English for the log; `package` names the system package that
// provides a missing model, where there is one.
struct SpeechPlatformError {
  enum class Code {
    unsupportedLocale,        // no model exists for the language
    assetNotInstalled,        // a model exists but is not on this computer
    installationUnavailable,  // models cannot be fetched from here; `package` says what to install
    reservationLimitReached,
    modelLoadFailed,
    notPrepared,         // analysis started before preparation
    contextUnsupported,  // hint phrases cannot be given to this recogniser
    analysisFailed,
    noSpeechDetected,  // a request's audio ended without any recognised speech
  };

  Code code = Code::analysisFailed;
  QString detail;
  QString package;

  bool operator==(const SpeechPlatformError&) const = default;
};

}  // namespace orvane::platform
