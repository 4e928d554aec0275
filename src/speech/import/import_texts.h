#pragma once

// Interface texts of media import.

#include <QString>

namespace orvane::UIText {

// Speech recognition on this computer has no model for the language `localeIdentifier`.
QString importLanguageUnsupported(const QString& localeIdentifier);
// The language's speech model exists but is not installed.
QString importSpeechModelMissing(const QString& localeIdentifier);
// The file `fileName` holds no audio that can be read.
QString importAudioUnreadable(const QString& fileName);
// The media library failed; `detail` is its own diagnostic.
QString importMediaFailed(const QString& detail);
// The folder for the temporary audio could not be made; `detail` says why.
QString importTemporaryFolderFailed(const QString& detail);

}  // namespace orvane::UIText
