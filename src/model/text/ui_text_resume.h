#pragma once

// Texts of the résumé import: why a chosen file gave no résumé text.

#include <QString>

namespace orvane::UIText {

// The file's kind is none the import reads.
QString resumeFileUnsupported();
// The file was read but held no text.
QString resumeFileEmpty();
// The file could not be opened or decoded.
QString resumeFileUnreadable();
// An image was chosen but this computer has no text recognition for its languages.
QString resumeTextRecognitionUnavailable();
// The text recognition of an image failed.
QString resumeTextRecognitionFailed();

}  // namespace orvane::UIText
