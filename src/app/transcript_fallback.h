#pragma once

// Where a transcript goes that the data folder did not take when the application ended: a folder
// with room of its own (the cache, then the runtime folder), with a mark that the next start
// has not yet said so.

#include <QString>
#include <QStringList>
#include <expected>

namespace orvane {

class TranslationSessionStore;

namespace transcript_fallback {

inline constexpr const char* kFolderName = "Unsaved Transcripts";
// Present while the next start has yet to tell the user about the folder.
inline constexpr const char* kUntoldMarkName = ".untold";

// "$XDG_CACHE_HOME/Orvane/Unsaved Transcripts", then the same under $XDG_RUNTIME_DIR when set.
QStringList standardFolders();

// Writes the transcript `session` holds into the first of `folders` that takes it; that folder,
// or every folder's failure.
std::expected<QString, QString> write(TranslationSessionStore& session, const QStringList& folders);

// The folders whose transcripts the user has not been told about yet; telling is now done.
QStringList takeUntold(const QStringList& folders);

}  // namespace transcript_fallback
}  // namespace orvane
