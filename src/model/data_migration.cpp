/*
 * Copies the stored items and the records of one layout into another and refuses identical or
 * nested locations before anything is written. relocate() compares normalized paths, lists source
 * and destination pairs, makes the target support root and hands each pair to mergeCopy(), which
 * walks folders recursively. All pairs share one report and one list of created paths; the first
 * failure undoes that list in reverse. The target support root is made outside the list, so it
 * survives a rollback.
 */
#include "model/data_migration.h"
#include "model/text/ui_text_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <utility>

namespace orvane {
namespace {

using files::FileError;

// The result is mostly used as a temporary, so its constData() is valid only within the call it is
// passed to.
QByteArray native(const QString& path) { return QFile::encodeName(path); }

std::unexpected<FileError> failure(FileError::Kind kind, int error, const QString& path) {
  return std::unexpected(FileError{kind, error, path, {}});
}

// Something is there, a dangling symbolic link included. Errors other than "nothing there"
// (ENOENT, or a file standing where a folder is on the way) are reported.
std::expected<bool, FileError> existsAt(const QString& path) {
  struct stat st {};
  if (::lstat(native(path).constData(), &st) == 0) return true;
  if (errno == ENOENT || errno == ENOTDIR) return false;
  return failure(FileError::Kind::unreadable, errno, path);
}

// mkdir -p that records each folder it creates, so that a rollback can remove exactly those.
// The copy is as private as every folder the application makes, whatever the source's modes.
std::expected<void, FileError> makeDirectoriesRecording(const QString& path, QStringList& created) {
  QStringList missing;
  // Without the cleaning, a trailing slash would put the same folder into the list twice and the
  // second mkdir would fail.
  QString current = QDir::cleanPath(path);
  for (;;) {
    const auto exists = existsAt(current);
    if (!exists) return std::unexpected(exists.error());
    if (*exists) break;
    // Prepending puts ancestors first: with only /t present, /t/a/b gives [/t/a, /t/a/b].
    missing.prepend(current);
    const QString parent = QFileInfo(current).path();
    // The root is its own parent, which ends the climb.
    if (parent == current) break;
    current = parent;
  }
  for (const QString& folder : missing) {
    if (::mkdir(native(folder).constData(), files::kPrivateFolderMode) != 0) {
      // Saved at once, because later calls may change errno.
      const int error = errno;
      return failure(
          error == ENOTDIR ? FileError::Kind::notADirectory : FileError::Kind::writeFailed, error,
          folder);
    }
    // Recorded only after mkdir succeeded, so a folder someone else made in the meantime is never
    // listed for removal.
    created.append(folder);
  }
  return {};
}

// A new private file with the source's bytes and times; never replaces anything.
std::expected<void, FileError> copyFile(const QString& source, const struct stat& sourceStat,
                                        const QString& destination) {
  const auto bytes = files::readAll(source);
  if (!bytes) return std::unexpected(bytes.error());
  if (auto written = files::createExclusive(destination, *bytes); !written) {
    return written;
  }
  // The transcript library sorts by modification time; keep it.
  const struct timespec times[2] = {sourceStat.st_atim, sourceStat.st_mtim};
  ::utimensat(AT_FDCWD, native(destination).constData(), times, 0);
  return {};
}

// Goes backwards so that children leave before their parents: for [a, a/b, a/b/f] it removes f,
// then a/b, then a. Entries that are already gone are skipped.
void removeCreated(const QStringList& created) {
  for (auto it = created.crbegin(); it != created.crend(); ++it) {
    const QByteArray path = native(*it);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) continue;
    // rmdir, not a recursive delete: a folder that meanwhile holds something we did not
    // create stays.
    if (S_ISDIR(st.st_mode)) {
      ::rmdir(path.constData());
    } else {
      ::unlink(path.constData());
    }
  }
}

// The closing slash in the prefix keeps siblings apart: /d/Data2 does not start with /d/Data/. A
// path is not inside itself. Both arguments should be normalized first, since this only compares
// text.
bool isInside(const QString& path, const QString& folder) {
  const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
  return path.startsWith(prefix);
}

}  // namespace

// What is not named here stays behind, so a new store below the support root has to be added to
// move along.
QStringList DataMigration::relocationItems() {
  return {QStringLiteral("assist-profiles.json"),
          QStringLiteral("InterviewBank"),
          QStringLiteral("Briefings"),
          QStringLiteral("Transcripts"),
          QStringLiteral("job-context.md"),
          QStringLiteral("reply-context.md"),
          QStringLiteral("knowledge"),
          QStringLiteral("notch-rescue-phrases.json")};
}

// Climbs to the nearest existing ancestor, resolves its links and puts the remainder back. If
// /t/alias links to /t/old, then /t/alias/new/x becomes /t/old/new/x. A dangling link counts as
// not existing, so its name is kept as written.
QString DataMigration::normalizedPath(const QString& path) {
  const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  QString existing = absolute;
  QStringList rest;
  while (!QFileInfo::exists(existing)) {
    const QString parent = QFileInfo(existing).path();
    if (parent == existing) break;
    rest.prepend(QFileInfo(existing).fileName());
    existing = parent;
  }
  QString resolved = QFileInfo(existing).canonicalFilePath();
  if (resolved.isEmpty()) resolved = existing;
  return rest.isEmpty() ? resolved : QDir::cleanPath(resolved + u'/' + rest.join(u'/'));
}

std::expected<DataMigration::Report, DataLocationFailure> DataMigration::relocate(
    const DataLayout& from, const DataLayout& to) {
  const QString fromSupport = normalizedPath(from.supportRoot);
  const QString fromRecords = normalizedPath(from.recordsRoot);
  const QString toSupport = normalizedPath(to.supportRoot);
  const QString toRecords = normalizedPath(to.recordsRoot);
  // Both roots have to match; a move that changes only one of them passes this check.
  if (fromSupport == toSupport && fromRecords == toRecords) {
    return std::unexpected(DataLocationFailure{DataLocationFailure::Kind::sameLocation, {}});
  }
  // Every current root is compared with every target root in both directions, because a copy into
  // its own source would walk over its own output. The two roots of one layout are not compared,
  // as records normally lie inside the support root.
  for (const QString& current : {fromSupport, fromRecords}) {
    for (const QString& target : {toSupport, toRecords}) {
      if (isInside(target, current) || isInside(current, target)) {
        return std::unexpected(DataLocationFailure{DataLocationFailure::Kind::nested, {}});
      }
    }
  }

  QList<std::pair<QString, QString>> copies;
  // The paths are used as the caller spelled them; the normalized forms serve only for comparison.
  for (const QString& item : relocationItems()) {
    copies.append({from.supportRoot + u'/' + item, to.supportRoot + u'/' + item});
  }
  copies.append({from.recordsRoot, to.recordsRoot});

  // A folder the user chose keeps its own permissions; what the copy makes is private.
  if (auto made = files::makeDirectories(to.supportRoot); !made) {
    return std::unexpected(DataLocationFailure{DataLocationFailure::Kind::copyFailed,
                                               UIText::fileErrorText(made.error())});
  }
  // Asked before the first copy, so an existing but read-only folder gets its own failure kind.
  if (::access(native(to.supportRoot).constData(), W_OK) != 0) {
    return std::unexpected(
        DataLocationFailure{DataLocationFailure::Kind::notWritable, to.supportRoot});
  }

  QStringList created;
  Report report;
  for (const auto& [source, destination] : copies) {
    if (!QFileInfo::exists(source)) continue;
    // The records root inside the support root of both layouts is copied with nothing to do.
    if (normalizedPath(source) == normalizedPath(destination)) continue;
    // The list spans all pairs, so a late failure also removes what earlier pairs copied.
    if (auto copied = mergeCopy(source, destination, created, report); !copied) {
      removeCreated(created);
      return std::unexpected(DataLocationFailure{DataLocationFailure::Kind::copyFailed,
                                                 UIText::fileErrorText(copied.error())});
    }
  }
  return report;
}

// Does not roll back by itself: after a failure, `created` holds what was made so far and the
// caller has to undo it.
std::expected<void, files::FileError> DataMigration::mergeCopy(const QString& source,
                                                               const QString& destination,
                                                               QStringList& created,
                                                               Report& report) {
  struct stat sourceStat {};
  // Follows links, so a link is copied as the content it points to. A source that has vanished or
  // a dangling link is nothing to do.
  if (::stat(native(source).constData(), &sourceStat) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return failure(FileError::Kind::unreadable, errno, source);
  }

  const auto destinationExists = existsAt(destination);
  if (!destinationExists) return std::unexpected(destinationExists.error());

  if (S_ISDIR(sourceStat.st_mode)) {
    // A destination folder that already exists is not recorded and so outlives a rollback. If a
    // file stands there instead, the copy of an entry below it fails.
    if (!*destinationExists) {
      if (auto made = makeDirectoriesRecording(destination, created); !made) {
        return made;
      }
    }
    const auto entries = files::listDirectory(source, false);
    if (!entries) return std::unexpected(entries.error());
    for (const files::DirEntry& entry : *entries) {
      if (auto copied = mergeCopy(entry.path, destination + u'/' + entry.name, created, report);
          !copied) {
        return copied;
      }
    }
    return {};
  }

  if (*destinationExists) {
    ++report.keptExisting;
    return {};
  }
  const QString parent = QFileInfo(destination).path();
  const auto parentExists = existsAt(parent);
  if (!parentExists) return std::unexpected(parentExists.error());
  // During a folder walk the parent is already there; this serves a single file passed as the
  // source.
  if (!*parentExists) {
    if (auto made = makeDirectoriesRecording(parent, created); !made) return made;
  }
  if (auto copied = copyFile(source, sourceStat, destination); !copied) return copied;
  // Recorded only once the copy succeeded, so a rollback never deletes a file that made the
  // exclusive creation fail.
  created.append(destination);
  ++report.copiedFiles;
  return {};
}

}  // namespace orvane
