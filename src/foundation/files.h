#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <expected>
#include <optional>
#include <vector>

// File access with errors that say what went wrong. Built on POSIX calls because Qt's file
// classes hide errno, and "missing" must stay distinguishable from "unreadable".
namespace orvane::files {

struct FileError {
  enum class Kind {
    missing,         // the file (or a folder on its way) does not exist
    alreadyExists,   // exclusive creation found something there
    unreadable,      // exists but cannot be read (permissions, a folder, I/O error)
    invalidUtf8,     // read fine, but the bytes are not UTF-8
    notADirectory,   // a file stands where a folder is needed
    notRegular,      // a pipe, device or socket stands where a file's content is wanted
    tooLarge,        // more bytes than the reader takes
    writeFailed,     // creating, writing, syncing or renaming failed
    invalidName,     // the name cannot be a file or folder name
    invalidContent,  // read fine, but not in the format its reader expects
    other,
  };
  Kind kind = Kind::other;
  int sysErrno = 0;  // 0 when the failure has no errno (invalidUtf8, trash)
  QString path;
  // The system's or a library's own words (Qt's error text), used instead of strerror when
  // sysErrno is 0. Never a reason of ours: `kind` says that, and a higher layer words it in the
  // interface language (UIText::fileErrorText).
  QString detail;

  // The path and what went wrong in English, e.g. "/a/b: Permission denied": for the log.
  QString message() const;
  bool operator==(const FileError&) const = default;
};

// The system's text for an errno value, e.g. "Permission denied".
QString errnoText(int error);

// The whole file. A folder reads as unreadable (EISDIR).
std::expected<QByteArray, FileError> readAll(const QString& path);

// The content of a regular file of at most `limit` bytes. A pipe or a device is refused at once
// (notRegular) rather than waited on; a larger file, or one that grows past `limit` while it is
// read, is tooLarge and is never read whole.
std::expected<QByteArray, FileError> readRegularFileAtMost(const QString& path, qint64 limit);

// The file as strictly checked UTF-8 (overlongs, surrogates and truncated sequences are
// invalidUtf8); a leading UTF-8 byte order mark is dropped.
std::expected<QString, FileError> readText(const QString& path);

// readText of a regular file of at most `limit` bytes, refused as readRegularFileAtMost refuses:
// for the files a start or a scan reads without anyone having chosen them.
std::expected<QString, FileError> readRegularTextAtMost(const QString& path, qint64 limit);

// True when `bytes` are well-formed UTF-8.
bool isValidUtf8(const QByteArray& bytes);

// What the application keeps for itself (transcripts, records, banks, settings) is readable by
// this user alone, whatever the umask. Other accounts on the machine must not read interviews.
inline constexpr mode_t kPrivateFileMode = 0600;
inline constexpr mode_t kPrivateFolderMode = 0700;
// For a file the user exports to a place of their choice: 0666 minus the umask, as any program
// would create it (a replaced file keeps its permissions).
inline constexpr std::optional<mode_t> kUserMode = std::nullopt;

// Replaces `path` in one step: a temporary file in the same folder (created exclusively, with
// `mode`) gets all bytes and an fsync, is renamed over `path`, and the folder is synced. `mode`
// applies exactly; with kUserMode a replaced file keeps its permissions and a new one gets 0666
// minus the umask. A symbolic link at `path` (a dotfiles set-up) is followed to the file it
// names, which is replaced in its own folder, so the link stays. On any failure the temporary
// file is removed and the target is left as it was.
std::expected<void, FileError> writeAtomic(const QString& path, const QByteArray& bytes,
                                           std::optional<mode_t> mode = kPrivateFileMode);

// Creates `path` only if nothing is there (alreadyExists otherwise), writes and syncs it. A
// partly written file is removed again on failure.
std::expected<void, FileError> createExclusive(const QString& path, const QByteArray& bytes,
                                               std::optional<mode_t> mode = kPrivateFileMode);

// mkdir -p. `mode` applies exactly (not reduced by the umask) to the folders this call creates;
// existing folders keep theirs; kUserMode gives 0777 minus the umask. A file in the way gives
// notADirectory. The error names the path at which creation stopped.
std::expected<void, FileError> makeDirectories(const QString& path,
                                               std::optional<mode_t> mode = kPrivateFolderMode);

// A folder of ours that is open to others (made before files were kept private) is closed to
// kPrivateFolderMode; a missing one is left missing, someone else's is left alone. For the roots
// of the data and settings folders: what lies below them is then out of other accounts' reach.
std::expected<void, FileError> closeFolderToOthers(const QString& path);

// The file that a write to `path` lands in: `path`, or the end of the chain of symbolic links
// at it (relative links resolved against the folder of the link). Missing ends are fine.
std::expected<QString, FileError> resolveLinks(const QString& path);

struct DirEntry {
  QString name;
  QString path;
  bool isDirectory = false;  // symbolic links are followed
  QDateTime modified;        // UTC
  qint64 size = 0;
  bool operator==(const DirEntry&) const = default;
};

// The entries of a folder, without "." and "..", sorted by name. `skipHidden` leaves out
// names that begin with ".".
std::expected<std::vector<DirEntry>, FileError> listDirectory(const QString& path, bool skipHidden);

// Renames a file that could not be read to "<path>.unreadable-<yyyyMMdd-HHmmss>[-n]" (the local
// time of `when`), so that a save never overwrites what the user may still recover. The new
// path, or empty when nothing was there.
std::expected<QString, FileError> setAsideUnreadable(const QString& path, const QDateTime& when);

// A stored file that could not be read and was renamed: why, and its new path.
struct SetAside {
  QString reason;
  QString keptAt;
  bool operator==(const SetAside&) const = default;
};

}  // namespace orvane::files
