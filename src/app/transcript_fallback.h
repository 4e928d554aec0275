#pragma once

// Where transcripts and records go that the data folder did not take: folders that outlive the
// log-out whose signal may end the application, with a mark that the next start has not yet said
// so.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <expected>

#include "session/kept_files.h"

namespace orvane::transcript_fallback {

inline constexpr const char* kFolderName = "Unsaved Transcripts";
// The last resort, in the home folder itself.
inline constexpr const char* kHomeFolderName = "Orvane Unsaved Transcripts";
// Present while the next start has yet to tell the user about the folder.
inline constexpr const char* kUntoldMarkName = ".untold";

// "$XDG_CACHE_HOME/Orvane/Unsaved Transcripts", the same under $XDG_STATE_HOME (else
// ~/.local/state), then "~/Orvane Unsaved Transcripts". Never one in $XDG_RUNTIME_DIR: the
// log-out removes that folder with what it holds.
QStringList standardFolders();

// Where write() put the items: the folder, and each item's paths.
struct Kept {
  QString folder;
  QList<QStringList> paths;
};

// Writes `items` into the first of `folders` that takes them all, numbered beside what is there
// (see kept_files::writeInto; `replaceable` are files of earlier copies of these items), and
// marks it for the next start. A folder that took only part of them is left as it was before the
// next is tried. Every folder's failure when none took them.
std::expected<Kept, QString> write(const QList<kept_files::Item>& items, const QStringList& folders,
                                   const QSet<QString>& replaceable = {});

// No file of this run is left in `folder`: the next start has nothing to say about it.
void unmark(const QString& folder);

// The folders whose files the user has not been told about yet; telling is now done.
QStringList takeUntold(const QStringList& folders);

}  // namespace orvane::transcript_fallback
