#pragma once

// Texts of the saved-transcript library: its header, rows and detail pane.

#include <QString>

#include "model/saved_transcript_content_mode.h"

namespace orvane::UIText {

QString libraryClose();
QString librarySavedContent();
// The picker's title of a saved-content mode.
QString savedContentModeTitle(SavedTranscriptContentMode mode);
QString libraryDeleteAll();
QString libraryDeleteTranscript();
QString libraryCancel();
// The badge of a row whose transcript holds its translation.
QString libraryTwoPartBadge();

// The detail pane.
QString libraryEditSaved();
QString libraryFixTyposLabel();
QString libraryCopy();
QString libraryCopied();
QString libraryOriginalHeading();
QString libraryTranslationHeading();
QString librarySaveEdits();
// The help of the editor of a transcript whose file could not be read in full.
QString libraryPreviewReadOnly();

// The library's notice line: what Save Edits and Open Save Folder did.
QString libraryEditsSaved();
QString libraryNothingToSave();
QString libraryNoFileManager(const QString& folder);
// No program took a file to open (none for its type on this desktop).
QString libraryNoProgramOpensFile(const QString& file);
QString libraryCopyPath();
// The empty library while transcript files are saved.
QString savedTranscriptsEmptyWhileSaving();

}  // namespace orvane::UIText
