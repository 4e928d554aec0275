#pragma once

// Where transcripts and records go that the data folder did not take when the application ended:
// a folder with room of its own (the cache, then the runtime folder), with a mark that the next
// start has not yet said so.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <expected>

namespace orvane::transcript_fallback {

inline constexpr const char* kFolderName = "Unsaved Transcripts";
// Present while the next start has yet to tell the user about the folder.
inline constexpr const char* kUntoldMarkName = ".untold";

// A file to keep: its name in the data folder, and its content.
struct KeptFile {
  QString name;
  QByteArray content;
  bool operator==(const KeptFile&) const = default;
};

// "$XDG_CACHE_HOME/Orvane/Unsaved Transcripts", then the same under $XDG_RUNTIME_DIR when set.
QStringList standardFolders();

// Writes `files` into the first of `folders` that takes them all, each under its own name or,
// when a file of an earlier run has it, a numbered one; that folder, or every folder's failure.
std::expected<QString, QString> write(const QList<KeptFile>& files, const QStringList& folders);

// The folders whose files the user has not been told about yet; telling is now done.
QStringList takeUntold(const QStringList& folders);

}  // namespace orvane::transcript_fallback
