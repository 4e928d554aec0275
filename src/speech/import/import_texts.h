#pragma once

// Interface texts of media import.

#include <QString>

#include "platform/media/media_error.h"

namespace orvane::UIText {

// Speech recognition on this computer has no model for the language `localeIdentifier`.
QString importLanguageUnsupported(const QString& localeIdentifier);
// The language's speech model exists but is not installed.
QString importSpeechModelMissing(const QString& localeIdentifier);
// The file `fileName` holds no audio that can be read.
QString importAudioUnreadable(const QString& fileName);
// The media library failed; `reason` says why (importMediaFailureReason).
QString importMediaFailed(const QString& reason);
// Why the media library failed, with the library's own words after it where it gave some.
QString importMediaFailureReason(const platform::MediaError& error);
// The folder for the temporary audio could not be made; `detail` says why.
QString importTemporaryFolderFailed(const QString& detail);

}  // namespace orvane::UIText
